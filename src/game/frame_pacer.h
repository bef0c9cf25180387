#pragma once
// When the game's ticks are due, however often the front end wakes: the desktop's timer every
// period, the browser's timer when Next() says (it may fire late, or a little early). The ticks
// keep a steady grid of one per period, so the pace never follows the waking; a wake that comes
// late runs the ticks it owes, and after a stall of more than a few ticks (a blocking step, a
// hidden page, a loaded machine) the grid starts again from now instead of racing to catch up.
//
// Times are milliseconds on one steady clock of the caller's choosing.

namespace orv {

class FramePacer {
  public:
    // A stall longer than this many periods is not caught up.
    static constexpr int StallPeriods = 4;

    // The ticks to run at now. running false (the timer off, the page hidden, the window not on
    // the screen yet) runs none, and the next start counts from then.
    int TicksDue(double now, int period, bool running) {
        if (!running || period <= 0) {
            next_ = -1;
            return 0;
        }
        if (next_ < 0 || now - next_ > StallPeriods * period) {
            next_ = now;
        }
        // A wake up to half a period early still takes its tick: the grid of a timer that wakes
        // the front end need not line up with this one.
        int due = 0;
        while (now >= next_ - period / 2.0) {
            next_ += period;
            ++due;
        }
        return due;
    }

    // When the next tick is due; negative while stopped. A front end that sleeps between ticks
    // wakes then.
    double Next() const { return next_; }

    // When a hold of the picture (HoldPicture) that starts now ends. Holds that follow each
    // other keep a steady pace: the drawing between them counts towards the next one.
    double HoldUntil(double now, int ms) {
        holdUntil_ = holding_ && now - holdUntil_ < ms ? holdUntil_ + ms : now + ms;
        holding_ = true;
        return holdUntil_;
    }

  private:
    double next_ = -1;  // when the next tick is due; negative: stopped
    double holdUntil_ = 0;
    bool holding_ = false;
};

}  // namespace orv
