#include "game/live_input.h"

#include "game/game_run.h"

namespace orv {

bool LiveInput::KeyDown(KeyCode code, bool repeat) {
    if (repeat || code == 0) {
        return false;
    }
    down_.insert(code);
    if (stale_.count(code) > 0) {
        return false;  // still held from before (a release the platform never reported)
    }
    fresh_.insert(code);
    if (Modal()) {
        return true;  // the dialog's or the menu's key
    }
    if (const auto key = MeaningOfKey(run_.game().bindings, code).key) {
        latch_.Press(*key);
        held_[code] = *key;
    }
    return true;
}

void LiveInput::KeyUp(KeyCode code, bool repeat) {
    if (repeat || code == 0) {
        return;
    }
    down_.erase(code);
    if (stale_.erase(code) > 0) {
        return;  // its press belonged to the time before
    }
    const bool pressedHere = fresh_.erase(code) > 0;
    if (const auto found = held_.find(code); found != held_.end()) {
        latch_.Release(found->second);
        held_.erase(found);
    }
    if (pressedHere && !Modal()) {
        if (const auto command = MeaningOfKey(run_.game().bindings, code).command) {
            pending_.push_back({false, *command});
        }
    }
}

bool LiveInput::Bound(KeyCode code) const {
    const KeyMeaning meaning = MeaningOfKey(run_.game().bindings, code);
    return meaning.key || meaning.command;
}

void LiveInput::Give(Command command) {
    pending_.push_back({false, command});
}

void LiveInput::LetGoOfEverything() {
    latch_.ReleaseAll();
    held_.clear();
    if (pad_ != nullptr) {
        pad_->ReleaseAll();
    }
}

void LiveInput::MarkHeldAsStale() {
    stale_.insert(down_.begin(), down_.end());
    fresh_.clear();
}

void LiveInput::FocusLost() {
    focused_ = false;
    LetGoOfEverything();
    // Keys let go of while another program has the focus are never reported.
    down_.clear();
    fresh_.clear();
    stale_.clear();
    pending_.push_back({true, Command::Pause});
}

void LiveInput::ModalOpened() {
    ++modalDepth_;
    LetGoOfEverything();
    MarkHeldAsStale();
}

void LiveInput::ModalClosed() {
    if (modalDepth_ > 0) {
        --modalDepth_;
    }
    LetGoOfEverything();
    MarkHeldAsStale();
}

void LiveInput::UsePad(plat::Gamepad* pad, std::function<void()> openMenu) {
    pad_ = pad;
    openMenu_ = std::move(openMenu);
}

void LiveInput::Rumble() {
    if (pad_ != nullptr) {
        pad_->Rumble();
    }
}

bool LiveInput::Deliver() {
    bool delivered = false;
    // One at a time: a command may open a dialog, and what comes meanwhile is delivered from
    // inside it.
    while (!pending_.empty() && !run_.Closed()) {
        const Pending next = pending_.front();
        pending_.pop_front();
        if (next.focusLost) {
            delivered = run_.FocusLost() || delivered;
        } else {
            run_.Live(next.command);
            delivered = true;
        }
    }
    pending_.clear();  // after the close nothing is heard
    return delivered;
}

bool LiveInput::Tick() {
    if (pad_ == nullptr || Modal()) {
        return run_.Tick(latch_);
    }
    // The pad's events are taken once per tick. Its commands act as the keys' do, before the
    // tick, and are recorded like them.
    pad_->SetLayout(PadLayoutOf(run_.game().bindings));  // the options dialog may change them
    const std::vector<plat::PadControl> released = pad_->Pump();
    if (!focused_) {
        pad_->ReleaseAll();  // a pad pressed while another program has the focus plays nothing
    } else {
        for (const plat::PadControl control : released) {
            if (const auto command = PadCommandOf(run_.game().bindings, control)) {
                run_.Live(*command);
            } else if (PadOpensMenu(run_.game().bindings, control) && openMenu_) {
                openMenu_();
            }
            if (run_.Closed()) {
                return true;  // ended while the options dialog was open
            }
        }
    }
    plat::EitherKeys keys(latch_, *pad_);
    return run_.Tick(keys);
}

}  // namespace orv
