#include "game/tick_driver.h"

namespace orv {

namespace {

uint8_t ReleaseBit(int virtualKey) {
    switch (virtualKey) {
        case VkP:
            return ReleaseP;
        case VkO:
            return ReleaseO;
        case VkDelete:
            return ReleaseDelete;
        default:
            return 0;
    }
}

}  // namespace

void TickDriver::StartRecording(std::ostream& out,
                                const std::vector<std::pair<std::string, std::string>>& headers) {
    out_ = &out;
    *out_ << RecordingStart(headers);
}

void TickDriver::LiveRelease(int virtualKey) {
    if (const uint8_t bit = ReleaseBit(virtualKey)) {
        Accept(static_cast<Release>(bit));
    } else {
        game_.FormKeyUp(virtualKey);
    }
}

void TickDriver::LiveEvent(Release event) {
    Accept(event);
}

void TickDriver::Accept(Release event) {
    if (dialogDepth_ > 0) {
        during_.push_back(event);
        DeliverOne(event);
        return;
    }
    // The release bits count up in delivery order: pending below this one means it comes last.
    if (deferred_.empty() && pendingReleases_ < event) {
        pendingReleases_ |= event;
        DeliverOne(event);
        return;
    }
    deferred_.push_back(event);
}

void TickDriver::DeliverDuring(const std::vector<Release>& events) {
    for (const Release event : events) {
        DeliverOne(event);
    }
}

void TickDriver::DeliverOne(Release event) {
    switch (event) {
        case ReleaseP:
            game_.FormKeyUp(VkP);
            break;
        case ReleaseO:
            game_.FormKeyUp(VkO);
            break;
        case ReleaseDelete:
            game_.FormKeyUp(VkDelete);
            break;
        case ReleaseGameOver:
            game_.GameOver1Click();
            break;
        case ReleaseMinimize:
            game_.AppMinimize();
            break;
    }
}

void TickDriver::Deliver(uint8_t releases) {
    for (const ReleaseName& event : ReleaseNames) {
        if (releases & event.bit) {
            DeliverOne(event.bit);
        }
    }
}

void TickDriver::Tick(plat::KeySource& liveKeys) {
    TickInput in;
    plat::KeySource* keys = &liveKeys;
    if (script_) {
        in = script_->Next();
        Deliver(in.releases);
        scriptKeys_.Set(in.held);
        keys = &scriptKeys_;
    } else {
        in.releases = pendingReleases_;
    }
    pendingReleases_ = 0;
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
    while (taken < deferred_.size() && pendingReleases_ < deferred_[taken]) {
        const Release event = deferred_[taken++];
        pendingReleases_ |= event;
        DeliverOne(event);
    }
    deferred_.erase(deferred_.begin(), deferred_.begin() + static_cast<std::ptrdiff_t>(taken));
}

void TickDriver::Record(const TickInput& in) {
    if (lastLine_ && *lastLine_ == in && in.releases == 0) {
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

std::optional<OptionsAnswer> TickDriver::NextScriptedOptions(std::vector<Release>* during) {
    if (!script_) {
        return std::nullopt;
    }
    return script_->NextOptionsAnswer(during);
}

std::optional<std::string> TickDriver::NextScriptedName(std::vector<Release>* during) {
    if (!script_) {
        return std::nullopt;
    }
    return script_->NextName(during);
}

}  // namespace orv
