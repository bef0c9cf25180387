#include "game/tick_driver.h"

#include "game/game.h"

namespace orv {

void TickDriver::StartRecording(std::ostream& out,
                                const std::vector<std::pair<std::string, std::string>>& headers) {
    out_ = &out;
    *out_ << RecordingStart(headers);
}

void TickDriver::Live(Command command) {
    if (dialogDepth_ > 0) {
        during_.push_back(command);
        game_.Perform(command);
        return;
    }
    // The command bits count up in delivery order: pending below this one means it comes last.
    if (deferred_.empty() && pendingCommands_ < BitOf(command)) {
        pendingCommands_ |= BitOf(command);
        game_.Perform(command);
        return;
    }
    deferred_.push_back(command);
}

void TickDriver::DeliverDuring(const std::vector<Command>& commands) {
    for (const Command command : commands) {
        game_.Perform(command);
    }
    // A recording made while replaying keeps them with the answer they belong to.
    during_.insert(during_.end(), commands.begin(), commands.end());
}

void TickDriver::Deliver(CommandSet commands) {
    for (const CommandWord& c : CommandWords) {
        if (commands & BitOf(c.command)) {
            game_.Perform(c.command);
        }
    }
}

void TickDriver::Tick(plat::KeySource& liveKeys) {
    TickInput in;
    plat::KeySource* keys = &liveKeys;
    if (script_) {
        in = script_->Next();
        Deliver(in.commands);
        scriptKeys_.Set(in.held);
        keys = &scriptKeys_;
    } else {
        in.commands = pendingCommands_;
    }
    pendingCommands_ = 0;
    recordingKeys_.inner = keys;
    recordingKeys_.held = 0;
    game_.Timer1Timer(recordingKeys_);
    // The keys that answered "held" are all a replay needs: it asks in the same order.
    in.held = recordingKeys_.held;
    ++ticks_;
    if (out_) {
        Record(in);
    }
    // What had to wait now goes before the next tick, as far as the order allows.
    size_t taken = 0;
    while (taken < deferred_.size() && pendingCommands_ < BitOf(deferred_[taken])) {
        const Command command = deferred_[taken++];
        pendingCommands_ |= BitOf(command);
        game_.Perform(command);
    }
    deferred_.erase(deferred_.begin(), deferred_.begin() + static_cast<std::ptrdiff_t>(taken));
}

void TickDriver::Record(const TickInput& in) {
    if (lastLine_ && *lastLine_ == in && in.commands == 0) {
        ++lastCount_;
        return;
    }
    FinishRecording();
    lastLine_ = in;
    lastCount_ = 1;
}

void TickDriver::FinishRecording() {
    if (!out_ || !lastLine_) {
        return;
    }
    const std::string line = FormatTickInput(*lastLine_);
    if (lastCount_ > 1) {
        *out_ << (line.empty() ? "" : line + " ") << "*" << lastCount_ << "\n";
    } else {
        *out_ << line << "\n";
    }
    out_->flush();
    lastLine_.reset();
    lastCount_ = 0;
}

void TickDriver::RecordComment(const std::string& line) {
    if (!out_) {
        return;
    }
    // The ticks so far go first, so the answer stands just before the tick that asked for it.
    FinishRecording();
    *out_ << line;
    out_->flush();
}

void TickDriver::RecordName(const std::string& name) {
    if (!during_.empty()) {
        RecordComment("# during: " + FormatDialogEvents(during_) + "\n");
        during_.clear();
    }
    RecordComment(NameLine(name));
}

void TickDriver::RecordOptions(const OptionsAnswer& answer) {
    if (!during_.empty()) {
        RecordComment("# during: " + FormatDialogEvents(during_) + "\n");
        during_.clear();
    }
    RecordComment(OptionsLine(answer));
}

std::optional<OptionsAnswer> TickDriver::NextScriptedOptions(std::vector<Command>* during) {
    if (!script_) {
        return std::nullopt;
    }
    return script_->NextOptionsAnswer(during);
}

std::optional<std::string> TickDriver::NextScriptedName(std::vector<Command>* during) {
    if (!script_) {
        return std::nullopt;
    }
    return script_->NextName(during);
}

}  // namespace orv
