// The animation-effect library: appearing and disappearing effects played
// frame by frame into the snapshot of a control. Frames are timed on the
// event loop of the thread that calls PlayEffects, and every callback comes on
// that thread, so a frame is never written while the caller blends it.
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/effect/ui_effect_abi.h"

#define BD_EFFECT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int FrameIntervalMs() {
    if (const char* env = std::getenv("BRIGHTDESK_EFFECT_FRAME_MS")) {
        int value = std::atoi(env);
        if (value >= 0 && value <= 1000) {
            return value;
        }
    }
    return 15;
}

struct Playing {
    EffectRecord* record;
    std::vector<std::uint32_t> original;
};

// One frame: the original slid sideways and faded. Appearing slides in from
// the right, disappearing slides out to the right.
void RenderFrame(const Playing& p, int frame) {
    EffectRecord& r = *p.record;
    if (r.pixels == nullptr || r.width <= 0 || r.height <= 0) {
        return;
    }
    const int frames = std::max(1, static_cast<int>(r.frames));
    double t = static_cast<double>(frame) / frames;
    double visible = r.appearing ? t : 1.0 - t;
    const int shift =
        r.kind == 7 || r.kind == 9 ? static_cast<int>((1.0 - visible) * r.width / 4) : 0;
    const auto alpha = static_cast<std::uint32_t>(std::clamp(visible, 0.0, 1.0) * 256);
    auto* out = static_cast<std::uint32_t*>(r.pixels);
    for (int y = 0; y < r.height; ++y) {
        const std::uint32_t* src = p.original.data() + static_cast<size_t>(y) * r.width;
        std::uint32_t* dst = out + static_cast<size_t>(y) * r.width;
        for (int x = 0; x < r.width; ++x) {
            int sx = x - shift;
            if (sx < 0 || sx >= r.width) {
                dst[x] = 0;
                continue;
            }
            // Premultiplied pixels fade by scaling every channel alike.
            std::uint32_t c = src[sx];
            std::uint32_t rb = ((c & 0x00FF00FFu) * alpha >> 8) & 0x00FF00FFu;
            std::uint32_t ag = (((c >> 8) & 0x00FF00FFu) * alpha) & 0xFF00FF00u;
            dst[x] = rb | ag;
        }
    }
}

class Animation final : public IUIAnimation {
public:
    Animation() = default;
    virtual ~Animation() { Stop(); }

    int QueueEffect(EffectRecord* record) override {
        if (record == nullptr || playing_) {
            return 0;
        }
        queued_.push_back(record);
        return 1;
    }

    int Reserved() override { return 0; }

    int DropEffects() override {
        Stop();
        queued_.clear();
        current_.clear();
        return 1;
    }

    int PlayEffects(IUIEffectCallBack* callback, int) override {
        if (callback == nullptr || queued_.empty() || playing_) {
            return 0;
        }
        callback_ = callback;
        current_.clear();
        frames_ = 1;
        for (EffectRecord* record : queued_) {
            Playing p{record, {}};
            if (record->pixels != nullptr && record->width > 0 && record->height > 0) {
                const size_t count = static_cast<size_t>(record->width) * record->height;
                p.original.resize(count);
                std::memcpy(p.original.data(), record->pixels, count * 4);
            }
            frames_ = std::max(frames_, static_cast<int>(record->frames));
            current_.push_back(std::move(p));
        }
        queued_.clear();
        frame_ = 0;
        playing_ = true;
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(FrameIntervalMs());
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
        callback_->EffectStarted(current_.front().record->kind, 0);
        Tick();
        if (playing_) {
            timer_->start();
        }
        return 1;
    }

private:
    void Tick() {
        ++frame_;
        for (const Playing& p : current_) {
            RenderFrame(p, std::min(frame_, static_cast<int>(p.record->frames)));
        }
        IUIEffectCallBack* callback = callback_;
        if (frame_ >= frames_) {
            // The last frame stays in the pixels; the caller shows it until it
            // has been told the effect is over.
            Stop();
            current_.clear();
            callback->EffectFrame();
            callback->EffectFinished(1, 0);
            return;
        }
        callback->EffectFrame();
    }

    void Stop() {
        playing_ = false;
        if (timer_) {
            timer_->stop();
            // Not deleted here: Stop may run inside the timer's own signal.
            timer_.release()->deleteLater();
        }
    }

    std::vector<EffectRecord*> queued_;
    std::vector<Playing> current_;
    IUIEffectCallBack* callback_ = nullptr;
    std::unique_ptr<QTimer> timer_;
    int frame_ = 0;
    int frames_ = 0;
    bool playing_ = false;
};

}  // namespace

BD_EFFECT_EXPORT IUIAnimation* GetAnimation() {
    return new Animation;
}

BD_EFFECT_EXPORT int ReleaseAnimation(IUIAnimation** holder) {
    if (holder == nullptr || *holder == nullptr) {
        return 0;
    }
    delete static_cast<Animation*>(*holder);
    *holder = nullptr;
    return 1;
}

// Bit n set: effect kind n is played with its own movement (others fade).
BD_EFFECT_EXPORT int GetSurportAnimationType() {
    return (1 << 7) | (1 << 9);
}

BD_EFFECT_EXPORT int GetEffectAbiVersion() {
    return kEffectAbiVersion;
}
