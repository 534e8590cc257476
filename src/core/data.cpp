/*
 * Keeps the player's worlds, levels, coins, tips and switches as 32-bit integers under string keys
 * in the current scene's store, and looks up level texts. Getters go through read, which searches
 * the open batch's queue before the store; setters go through write, which queues while a batch is
 * open and otherwise stores at once. Level and coin getters also clamp what they read and write
 * the correction, so a getter can cause a write. Without a current scene, keys not in the queue
 * read as their fallbacks.
 */
#include "core/data.h"

#include <algorithm>
#include <cstdint>

#include "engine/scene.h"
#include "services/string_class.h"

namespace {

// The open batches' writes, in order; stored when the outermost closes.
int openBatches = 0;
engine::KeyValueStore::Writes pending;

// A count left above zero would keep later writes queued, since closing the outermost batch would
// no longer bring it down to zero.
ENGINE_RESET_ON_BOOT([] {
    openBatches = 0;
    pending.clear();
});

int32_t read(const std::string& key, int32_t fallback) {
    // Searched from the newest entry, so a key written twice in one batch reads as its last value.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        if (it->first == key) return it->second;
    engine::Scene* scene = engine::Scene::current();
    return scene ? scene->store().getOr(key, fallback) : fallback;
}

void write(const std::string& key, int32_t value) {
    if (openBatches > 0) {
        pending.emplace_back(key, value);
        return;
    }
    if (engine::Scene* scene = engine::Scene::current()) scene->store().set(key, value);
}

// A stored value the game never writes is stored again as `repaired`, once.
void repair(const std::string& key, int32_t value, int32_t repaired, const std::string& range) {
    engine::logError("stored " + key + " = " + std::to_string(value) + " lies outside " + range + ": repaired to " +
                     std::to_string(repaired));
    // Inside a batch the repair is queued like other writes, and later reads find it there instead
    // of logging the bad value again.
    write(key, repaired);
}

// A value that lies outside lo..hi is stored again as the nearest one inside.
int32_t readInRange(const std::string& key, int32_t fallback, int32_t lo, int32_t hi) {
    int32_t value = read(key, fallback);
    if (value >= lo && value <= hi) return value;
    int32_t repaired = std::clamp(value, lo, hi);
    repair(key, value, repaired, std::to_string(lo) + ".." + std::to_string(hi));
    return repaired;
}

// At least one level, whatever the count reads.
int32_t levelCount(LevelType world) { return std::max(1, Data::GetMaxLevel(world)); }

bool isKnownWorld(LevelType world) {
    return world == LevelType::Sara || world == LevelType::Underground || world == LevelType::UnderSea ||
           world == LevelType::None;
}

// Tip keys put the level first: "3SaraTIPS1".
std::string tipKey(TipsType kind) {
    LevelType world = Data::GetCurType();
    return std::to_string(Data::GetCurLevel(world)) + LevelTypeName(world) +
           (kind == TipsType::tip1 ? Data::TIPS1 : Data::TIPS2);
}

}  // namespace

std::string LevelTypeName(LevelType world) {
    // Checked before the cast, as a value outside the enum would index past the names: 7 is
    // spelled "7".
    if (!isKnownWorld(world)) return std::to_string(static_cast<int32_t>(world));
    return engine::EnumNames<LevelType>::names[static_cast<size_t>(world)];
}

Data::Batch::Batch() { ++openBatches; }

Data::Batch::~Batch() {
    // An inner batch only lowers the count. In BuyTip the payment's own batch closes first, yet
    // its write waits for the tip's.
    if (--openBatches > 0) return;
    engine::KeyValueStore::Writes writes;
    // The swap empties the queue even when no scene is there to store it, so nothing carries over
    // into the next batch.
    writes.swap(pending);
    engine::Scene* scene = engine::Scene::current();
    if (scene && !writes.empty()) scene->store().write(writes);
}

void Data::SetLockType(LevelType world, bool open) { write(LOCK + LevelTypeName(world), open ? 1 : 0); }

// Any value but 1 reads as closed; it is stored as 0, which reads the same.
bool Data::IsLockType(LevelType world) {
    std::string key = LOCK + LevelTypeName(world);
    int32_t stored = read(key, 0);
    if (stored == 1) return true;
    if (stored != 0) repair(key, stored, 0, "0 (closed) and 1 (open)");
    return false;
}

void Data::SetCurType(LevelType world) {
    bool playable = world == LevelType::Sara || world == LevelType::Underground || world == LevelType::UnderSea;
    // Stored one higher than the enum, so that 0, which a missing key also reads as, means None:
    // Sara is 1, UnderSea is 3.
    write(CUR_TYPE, playable ? static_cast<int32_t>(world) + 1 : 0);
}

LevelType Data::GetCurType() {
    int32_t stored = read(CUR_TYPE, 0);
    return stored >= 1 && stored <= 3 ? static_cast<LevelType>(stored - 1) : LevelType::None;
}

void Data::SetMaxPassLevel(int level, LevelType world) { write(LevelTypeName(world) + MAXPASS_LEVEL, level); }

int Data::GetMaxPassLevel(LevelType world) {
    return readInRange(LevelTypeName(world) + MAXPASS_LEVEL, INIT_MAXPASSLEVEL, 0, levelCount(world));
}

void Data::UpMaxPassLevel(LevelType world) {
    // Grows by one per call, only once the player has reached it.
    int next = GetMaxPassLevel(world) + 1;
    int count = GetMaxLevel(world);
    if (next >= count) next = count;
    // With 2 of 6 levels passed, next is 3: a current level of 3 stores it, while a replay of
    // level 2 changes nothing. With all 6 passed, next is cut from 7 back to 6.
    if (GetCurLevel(world) >= next) SetMaxPassLevel(next, world);
}

void Data::SetMaxLevel(int level, LevelType world) { write(LevelTypeName(world) + MAX_LEVEL, level); }

int Data::GetMaxLevel(LevelType world) { return read(LevelTypeName(world) + MAX_LEVEL, INIT_MAXLEVEL); }

void Data::SetCurLevel(int level, LevelType world) { write(LevelTypeName(world) + CUR_LEVEL, level); }

int Data::GetCurLevel(LevelType world) {
    // levelCount gives at least 1, which keeps the bounds in the order std::clamp requires. With
    // six levels, a stored 9 becomes 6 and a stored 0 becomes 1.
    return readInRange(LevelTypeName(world) + CUR_LEVEL, INIT_LEVEL, 1, levelCount(world));
}

void Data::UpCurLevel(LevelType world) {
    int cur = GetCurLevel(world);
    if (cur <= GetMaxLevel(world)) SetCurLevel(cur + 1, world);
}

bool Data::UpCoin(CoinType type) {
    Batch payment;
    // Held in 64 bits so that adding 20 to a balance near INT32_MAX cannot overflow; the sum is
    // capped before it is narrowed for the store.
    int64_t coins = GetCoin();
    int64_t change = 0;
    switch (type) {
        case CoinType::video: change = 20; break;
        case CoinType::tip1: change = -20; break;
        case CoinType::tip2: change = -30; break;
        case CoinType::Next: change = -40; break;
        default: return false;
    }
    // A balance of 25 pays for tip1 and leaves 5, but is refused for tip2, which costs 30.
    if (coins + change < 0) return false;
    write(COIN, static_cast<int32_t>(std::min<int64_t>(coins + change, INT32_MAX)));
    return true;
}

int Data::GetCoin() { return readInRange(COIN, 0, 0, INT32_MAX); }

bool Data::BuyTip(TipsType kind) {
    if (kind != TipsType::tip1 && kind != TipsType::tip2) return false;
    Batch purchase;
    // Payment comes first, so a refusal returns before the tip is opened.
    if (!UpCoin(kind == TipsType::tip1 ? CoinType::tip1 : CoinType::tip2)) return false;
    OpenTips(kind);
    return true;
}

std::string Data::GetTypeTitle(LevelType world) {
    switch (world) {
        case LevelType::Sara: return "Desert Island";
        case LevelType::Underground: return "Underground";
        case LevelType::UnderSea: return "Undersea";
        case LevelType::None: return "Coming Soon";
    }
    return "";
}

bool Data::isOpenTips(TipsType kind) {
    if (kind != TipsType::tip1 && kind != TipsType::tip2) return false;
    return read(tipKey(kind), 0) == 1;
}

void Data::OpenTips(TipsType kind) {
    if (kind != TipsType::tip1 && kind != TipsType::tip2) return;
    write(tipKey(kind), 1);
}

void Data::SetVib(bool on) { write(VIB, on ? 1 : 0); }

// Reads as on until it is first set, whereas IsSound falls back to off.
bool Data::IsVib() { return read(VIB, 1) == 1; }

void Data::SetSound(bool on) { write(SOUND, on ? 1 : 0); }

bool Data::IsSound() { return read(SOUND, 0) == 1; }

std::string Data::GetTipBody(LevelType world, int level, TipsType kind) {
    // The bases leave ids for 20 levels of Sara and 12 of Underground, at four each. Underground's
    // level 3, tip1, gives 80 + 12 + 2 - 4 = 90.
    int base = 0;
    switch (world) {
        case LevelType::Sara: base = 0; break;
        case LevelType::Underground: base = 80; break;
        case LevelType::UnderSea: base = 128; break;
        default: engine::logError("关卡类型错误"); break;
    }
    int offset = 0;
    switch (kind) {
        case TipsType::tip1: offset = 2; break;
        case TipsType::tip2: offset = 3; break;
        case TipsType::title: offset = 1; break;
        case TipsType::endTxt: offset = 4; break;
        default: engine::logError("类型错误"); break;
    }
    // Four ids per level: title, first tip, second tip, closing line.
    int64_t id = base + 4 * int64_t{level} + offset - 4;
    const auto& table = StringClass::stringDict;
    // Checked while still 64 bits wide: a huge level narrowed first could wrap round to the id of
    // some other text.
    if (id > static_cast<int64_t>(table.size()) || id < INT32_MIN) return "no tips";
    auto it = table.find(static_cast<int32_t>(id));
    return it == table.end() ? "no tips" : it->second;
}
