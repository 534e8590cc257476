#pragma once
// Undersea level 6: six photo pieces on two coral benches. Dragging a piece
// over another sends that one into the dragged piece's former seat; the level
// is won when the seats hold the pieces in letter order, A to F. The pieces
// (DragPhoto) report by named messages; this behaviour owns the seats.
#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"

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
