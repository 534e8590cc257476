#pragma once
// The player's progress and settings, kept only in the key-value store:
// every read asks the store, every write goes straight back to it (or, while
// a Batch is open, with the batch). A stored value outside its range (a
// damaged or hand-edited store) is put back in range when read, once, with
// a log line naming the key: no stored value can strand the player.
#include <cstdint>
#include <string>

#include "engine/registry.h"

enum class LevelType : int32_t { Sara = 0, Underground = 1, UnderSea = 2, None = 3 };
ENGINE_ENUM_NAMES(LevelType, "Sara", "Underground", "UnderSea", "None");

enum class CoinType : int32_t { video = 0, tip1 = 1, tip2 = 2, Next = 3 };
enum class TipsType : int32_t { tip1 = 0, tip2 = 1, title = 2, endTxt = 3 };

// The world's name as the store keys spell it; a value outside the enum
// is spelled as its number.
std::string LevelTypeName(LevelType world);

class Data {
public:
    static constexpr const char* MAX_LEVEL = "MAX_LEVEL";
    static constexpr const char* CUR_LEVEL = "CUR_LEVEL";
    static constexpr const char* MAXPASS_LEVEL = "MAXPASS_LEVEL";
    static constexpr const char* CUR_TYPE = "CUR_TYPE";
    static constexpr const char* COIN = "COIN";
    static constexpr const char* LOCK = "LOCK";
    static constexpr const char* TIPS1 = "TIPS1";
    static constexpr const char* TIPS2 = "TIPS2";
    static constexpr const char* VIB = "VIB";
    static constexpr const char* SOUND = "SOUND";
    static constexpr int INIT_LEVEL = 1;
    static constexpr int INIT_MAXLEVEL = 6;
    static constexpr int INIT_MAXPASSLEVEL = 0;

    // The writes made while one is open are kept back and stored as one
    // transaction when the outermost one closes: a purchase, a payout or a
    // level credit is stored whole or not at all. Reads see them meanwhile.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Worlds: open flag and the current one.
    static void SetLockType(LevelType world, bool open);
    static bool IsLockType(LevelType world);  // true when the world is open
    static void SetCurType(LevelType world);
    static LevelType GetCurType();

    // Levels of a world, counted from 1.
    static void SetMaxPassLevel(int level, LevelType world);
    static int GetMaxPassLevel(LevelType world);
    static void UpMaxPassLevel(LevelType world);
    static void SetMaxLevel(int level, LevelType world);
    static int GetMaxLevel(LevelType world);
    static void SetCurLevel(int level, LevelType world);
    static int GetCurLevel(LevelType world);
    static void UpCurLevel(LevelType world);

    // Coins: false (and nothing written) when the balance cannot pay.
    static bool UpCoin(CoinType type);
    static int GetCoin();
    // Pays for a tip of the current level and opens it, in one batch; false
    // (and nothing written) when the balance cannot pay.
    static bool BuyTip(TipsType kind);

    static std::string GetTypeTitle(LevelType world);

    // Bought tips of the current world's current level.
    static bool isOpenTips(TipsType kind);
    static void OpenTips(TipsType kind);

    static void SetVib(bool on);
    static bool IsVib();
    static void SetSound(bool on);
    static bool IsSound();

    // A text of a level from the string table: title, tips or closing line.
    static std::string GetTipBody(LevelType world, int level, TipsType kind);
};
