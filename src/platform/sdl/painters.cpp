/*
 * A request enters pending_ and one of two queues, a worker paints it with the mutex released, and
 * the result waits in finished_ for take(). The one mutex guards all of that shared state. A
 * caller that needs pictures at once calls request() with Now, then waitForNow(), then take().
 */
#include "platform/sdl/painters.h"

#include <algorithm>

namespace platform::sdl {

PicturePainters::PicturePainters(const SpriteCatalogue& sprites, Fonts& fonts, int threads) : sprites_(sprites), fonts_(fonts) {
    // hardware_concurrency() may return 0, which the clamp turns into one thread; 8 cores give 4.
    if (threads <= 0) threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

PicturePainters::~PicturePainters() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // Set under the mutex, or a worker that has just found nothing to do could fall asleep
        // after the notify and join() would hang.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (auto& [key, pic] : finished_)
        if (pic.surface) SDL_FreeSurface(pic.surface);
}

void PicturePainters::request(const PictureKey& key, Priority priority) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        auto [it, fresh] = pending_.try_emplace(key, priority);
        if (!fresh) {
            if (priority == Priority::Later || it->second == Priority::Now) return;
            // Asked for later and needed now: to the front, unless it is being painted already.
            it->second = Priority::Now;
            ++nowPending_;
            auto queued = std::find(later_.begin(), later_.end(), key);
            if (queued == later_.end()) return;
            later_.erase(queued);
        } else if (priority == Priority::Now) {
            ++nowPending_;
        }
        (priority == Priority::Now ? now_ : later_).push_back(key);
    }
    wake_.notify_one();
}

std::vector<std::pair<PictureKey, PaintedPicture>> PicturePainters::take() {
    std::lock_guard<std::mutex> hold(mutex_);
    return std::exchange(finished_, {});
}

void PicturePainters::waitForNow() {
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [this] { return nowPending_ == 0; });
}

void PicturePainters::work() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        wake_.wait(hold, [this] { return stopping_ || !now_.empty() || !later_.empty(); });
        if (stopping_) return;
        std::deque<PictureKey>& queue = now_.empty() ? later_ : now_;
        PictureKey key = std::move(queue.front());
        queue.pop_front();
        hold.unlock();
        PaintedPicture pic = paintPicture(key, sprites_, fonts_);
        hold.lock();
        auto it = pending_.find(key);
        // Read only after painting, since request() may have raised the priority meanwhile.
        bool wanted = it->second == Priority::Now;
        pending_.erase(it);
        // Stored before the notify, so that take() after waitForNow() finds the picture.
        finished_.emplace_back(std::move(key), pic);
        if (wanted && --nowPending_ == 0) done_.notify_all();
    }
}

}  // namespace platform::sdl
