// Undersea level 6: six photo pieces on two coral benches. Dragging a piece
// over another sends that one into the dragged piece's former seat; the level
// is won when the seats hold the pieces in letter order, A to F. The pieces
// (DragPhoto) report by named messages; this behaviour owns the seats.
#include <array>
#include <string>

#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class LevelC6 : public engine::Behaviour {
public:
    engine::Node* book = nullptr;  // its six children, in order, define seats 0 to 5

    static void describe(engine::TypeBuilder<LevelC6>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    static constexpr int kSeats = 6;

    // Message receivers: reached only by the pieces' messages.
    void GetName(const std::string& name);
    void GetCurrPos(engine::Vec2 startPos);
    void GetRelease(const std::string& name);
    void CheckUp();

    int FindSeatNumber(const std::string& name) const;
    bool HasSeat(const std::string& name) const;  // FindSeatNumber without its log line
    engine::Vec2 FindSeatPos(int seat) const;
    engine::Node* FindObj(const std::string& name) const;
    bool DetectionIsOk() const;
    void Swap(engine::Node& piece);

    engine::Node* currRect = nullptr;  // the piece being dragged
    std::string currName;
    std::array<engine::Vec2, kSeats> seatPosS{};
    std::array<std::string, kSeats> seatNumber{};  // the piece now in each seat
    std::array<engine::Node*, kSeats> _rectS{};    // the pieces in creation order
};

ENGINE_REGISTER(LevelC6);

namespace {

constexpr float kGlideSeconds = 0.2f;
constexpr float kRestSeconds = 0.1f;  // a displaced piece stays still this long before it can swap again

bool canSwap(const engine::Node& piece) { return piece.drag() && piece.drag()->enabled(); }

}  // namespace

void LevelC6::describe(engine::TypeBuilder<LevelC6>& t) {
    t.field("book", &LevelC6::book).required();
    t.method("GetName", &LevelC6::GetName);
    t.method("GetCurrPos", &LevelC6::GetCurrPos);
    t.method("GetRelease", &LevelC6::GetRelease);
    t.method("CheckUp", &LevelC6::CheckUp);
    t.broadcasts("GetOldPos");
}

void LevelC6::onCreated() {
    for (int i = 0; i < book->childCount() && i < kSeats; ++i) {
        engine::Node* piece = book->child(i);
        seatPosS[i] = piece->anchoredPosition();
        _rectS[i] = piece;
        seatNumber[i] = piece->name();
        engine::logInfo("开始入坐.." + piece->name());
    }
}

void LevelC6::onStarted() { GameState::GameStart(); }

int LevelC6::FindSeatNumber(const std::string& name) const {
    for (int i = 0; i < kSeats; ++i) {
        if (_rectS[i] && seatNumber[i] == name) {
            engine::logInfo("找到了该对象！");
            return i;
        }
    }
    return -1;
}

bool LevelC6::HasSeat(const std::string& name) const {
    for (int i = 0; i < kSeats; ++i)
        if (_rectS[i] && seatNumber[i] == name) return true;
    return false;
}

engine::Vec2 LevelC6::FindSeatPos(int seat) const {
    return seat >= 0 && seat < kSeats ? seatPosS[seat] : engine::Vec2{};
}

engine::Node* LevelC6::FindObj(const std::string& name) const {
    for (engine::Node* piece : _rectS) {
        if (piece && piece->name() == name) {
            engine::logInfo("other对象" + name);
            return piece;
        }
    }
    engine::logInfo("未找到！");
    return nullptr;
}

void LevelC6::GetName(const std::string& name) {
    engine::logInfo("当前拖拽物体的名称！" + name);
    currName = name;
    currRect = FindObj(name);
}

void LevelC6::GetCurrPos(engine::Vec2) {
    engine::logInfo("当前位置成功！");
    if (!currRect) return;  // a drag the level does not know: no seat to trade
    for (engine::Node* piece : _rectS)
        if (piece && piece != currRect && LevelContract::checkLimits(*currRect, *piece) && canSwap(*piece)) Swap(*piece);
}

// The piece passed over takes the dragged piece's former seat at once and
// glides there; the dragged piece takes its seat.
void LevelC6::Swap(engine::Node& piece) {
    // A piece without a seat cannot trade one: nothing happens at all.
    if (!HasSeat(piece.name()) || !HasSeat(currName)) return;
    VibratorManager::Trigger(HapticTypes::LightImpact);
    piece.drag()->setEnabled(false);
    int a = FindSeatNumber(piece.name()), b = FindSeatNumber(currName);
    std::swap(seatNumber[a], seatNumber[b]);
    engine::logInfo("交换完成！");
    engine::Node* moved = &piece;
    engine::tween::anchoredPos(piece, FindSeatPos(b), kGlideSeconds).onComplete(this, [this, moved] {
        after(kRestSeconds, [moved] { moved->drag()->setEnabled(true); });
        engine::logInfo("移动完成！");
    });
}

void LevelC6::GetRelease(const std::string& name) {
    if (name != currName) {
        engine::logInfo("释放信息错误！当前对象为:" + currName + ",释放对象为：" + name);
        return;
    }
    int seat = FindSeatNumber(currName);
    if (seat < 0) return;  // not one of the seated pieces: nowhere to send it
    engine::Vec2 p = FindSeatPos(seat);
    engine::logInfo("释放成功！");
    currRect = nullptr;
    currName.clear();
    node().broadcast("GetOldPos", p);
}

void LevelC6::CheckUp() {
    engine::logInfo("请求成功！");
    if (!DetectionIsOk()) return;
    for (engine::Node* piece : _rectS)
        if (piece && piece->drag()) piece->drag()->setEnabled(false);
    engine::logInfo("游戏结束！");
    LevelContract::LevelPass();
}

bool LevelC6::DetectionIsOk() const {
    for (int i = 0; i < kSeats; ++i) {
        if (seatNumber[i].empty() || seatNumber[i][0] != static_cast<char>('A' + i)) return false;
        engine::logInfo(std::string("正检测...") + seatNumber[i][0]);
    }
    return true;
}
