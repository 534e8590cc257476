#pragma once
// Threads that paint pictures into surfaces, so that no frame waits while a
// shape, an SVG or a label is rasterised. The renderer asks for pictures
// and takes them, painted, between frames. Pictures the frame being painted
// needs go first; pictures prepared for later wait behind them.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/picture.h"

namespace platform::sdl {

class PicturePainters {
public:
    enum class Priority { Now, Later };

    // threads 0: as many as the machine spares, up to four.
    PicturePainters(const SpriteCatalogue& sprites, Fonts& fonts, int threads = 0);
    ~PicturePainters();
    PicturePainters(const PicturePainters&) = delete;
    PicturePainters& operator=(const PicturePainters&) = delete;

    // Queues a picture once; asking again for one still queued may hurry it.
    void request(const PictureKey& key, Priority priority);
    // Painted since the last call, in the order they were finished; the
    // caller owns the surfaces.
    std::vector<std::pair<PictureKey, PaintedPicture>> take();
    // Blocks until nothing asked for Now is queued or being painted.
    void waitForNow();

private:
    void work();

    const SpriteCatalogue& sprites_;
    Fonts& fonts_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<PictureKey> now_, later_;
    std::map<PictureKey, Priority> pending_;  // queued or being painted
    int nowPending_ = 0;                      // of them, those asked for Now
    std::vector<std::pair<PictureKey, PaintedPicture>> finished_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform::sdl
