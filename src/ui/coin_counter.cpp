/*
 * Counts a label towards a new balance with a tween. Show can be called every frame, because an
 * unchanged target returns early and leaves a running count alone.
 */
#include "ui/coin_counter.h"

#include <cmath>
#include <string>

#include "engine/node.h"

void CoinCounter::Show(engine::Text* label, int balance) {
    if (!label) return;
    if (!count_) {
        count_ = std::make_shared<Count>(Count{static_cast<double>(balance), balance});
        label->text = std::to_string(balance);
        return;
    }
    if (count_->target == balance) return;
    count_->target = balance;
    // The old tween must stop first, or two would write the same label. A count from 100 to 200
    // interrupted at 150 goes on from 150.
    tween_.kill();
    std::shared_ptr<Count> count = count_;
    auto get = [count] { return static_cast<float>(count->shown); };
    auto set = [count, label](float v) {
        count->shown = v;
        label->text = std::to_string(std::lround(v));
    };
    tween_ = engine::tween::value(get, set, static_cast<float>(balance), kCountSeconds, &label->node());
    // A float cannot hold every large balance; the count ends on the exact one.
    tween_.onComplete(nullptr, [count, label, balance] {
        count->shown = balance;
        label->text = std::to_string(balance);
    });
}
