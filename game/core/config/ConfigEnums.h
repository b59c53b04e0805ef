#pragma once
// The game-domain enumerations shared by every subsystem. They are stored and compared as
// integers (content and the save hold the values), and their member names are the game's own
// vocabulary, so they stay Chinese. Every one of them runs 0 .. N-1 without gaps, which lets
// EnumInfo<E> name a value by indexing and lets readers reject a value outside the range.
//
// A few belong to a class that does not exist yet: `ShopManager::CurrencyType` and
// `ShopManager::BuyMode` (the shop), `UIGame::PageType` (the UI root). They live here at
// namespace level so those classes can alias them (`using BuyMode = Vesmark::BuyMode;`).
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Vesmark {

enum class ItemRarity : int {
  普通 = 0,
  稀有 = 1,
  史诗 = 2,
  传说 = 3,
  神话 = 4,
  普通_特殊 = 5,
  稀有_特殊 = 6,
  史诗_特殊 = 7,
  传说_特殊 = 8,
  神话_特殊 = 9,
  测试中 = 10,
};
enum class WeaponSlotType : int { 轻型 = 0, 中型 = 1, 大型 = 2 };
enum class EquipSlotType : int { 装甲 = 0, 火控 = 1, 支援 = 2 };
enum class FragmentType : int {
  轻型武器碎片 = 0,
  中型武器碎片 = 1,
  大型武器碎片 = 2,
  装甲装备碎片 = 3,
  火控装备碎片 = 4,
  支援装备碎片 = 5,
};
enum class ShopItemType : int {
  武器 = 0,
  装备 = 1,
  碎片 = 2,
  随机武器碎片 = 3,
  随机装备碎片 = 4,
  金币 = 5,
  研发点 = 6,
  随机军备资源 = 7,
};
enum class LevelType : int { 主线关卡 = 0, 章节挑战 = 1, 无尽挑战 = 2 };
enum class WeaponType : int {
  加特林 = 0,
  轻机枪 = 1,
  重机枪 = 2,
  激光枪 = 3,
  火箭筒 = 4,
  霰弹枪 = 5,
  加农炮40 = 6,
  高爆加农炮40 = 7,
  轨道炮 = 8,
  加农炮 = 9,
  榴弹炮 = 10,
};
enum class ShootMode : int { 自动射击 = 0, 半自动射击 = 1 };
enum class UpgradeType : int { 威力 = 0, 射速 = 1, 精度 = 2, 弹匣容量 = 3, 伤害范围 = 4, 弹丸数量 = 5 };
enum class UpgradeAttributeType : int { 结构强度 = 0, 装甲强度 = 1, 移动速度 = 2 };
enum class BulletSizeType : int { 小型 = 0, 中型 = 1, 大型 = 2 };
enum class VehicleType : int { 装甲车 = 0, 装甲战车 = 1, 坦克 = 2, 导弹战车 = 3 };
enum class LevelSupplyType : int {
  血量修正百分比 = 0,
  伤害修正百分比 = 1,
  爆炸范围修正百分比 = 2,
  单发数量修正百分比 = 3,
  弹匣容量修正百分比 = 4,
  射击速度修正百分比 = 5,
  装弹速度修正百分比 = 6,
};
enum class LevelDifficultyType : int { 生命增加 = 0, 攻击增加 = 1, 攻速增加 = 2 };
enum class FightAreaGrade : int { 简单 = 0, 普通 = 1, 困难 = 2 };
enum class LevelGrade : int { G = 0, F = 1, E = 2, D = 3, C = 4, B = 5, A = 6, S = 7, SS = 8 };
enum class BonusGrade : int { 普通 = 0, 高级 = 1 };
enum class BonusType : int { 金币 = 0, 武器 = 1, 装备 = 2, 碎片 = 3 };
enum class LogBonusType : int { 顺序循环 = 0, 随机抽取 = 1 };
enum class CurrencyType : int { 金币 = 0, 研发点 = 1 };     // ShopManager::CurrencyType
enum class BuyMode : int { 广告 = 0, 金币 = 1, 美元 = 2 };  // ShopManager::BuyMode
enum class PageType : int { 战斗页面 = 0, 挑战页面 = 1 };   // UIGame::PageType
enum class BloodType : int { Default = 0, Green = 1, None = 2 };
enum class AimModeType : int { TapPos = 0, FixedCrosshair = 1, DynamicCrosshair = 2 };

// The name of the type and of each member, member i having the value i.
template <typename E>
struct EnumInfo;

#define VESMARK_ENUM_INFO(Type, ...)                                                \
  template <>                                                                       \
  struct EnumInfo<Type> {                                                           \
    static constexpr std::string_view typeName = #Type;                             \
    static constexpr auto members = std::to_array<std::string_view>({__VA_ARGS__}); \
  };

VESMARK_ENUM_INFO(ItemRarity, "普通", "稀有", "史诗", "传说", "神话", "普通_特殊", "稀有_特殊", "史诗_特殊",
                  "传说_特殊", "神话_特殊", "测试中")
VESMARK_ENUM_INFO(WeaponSlotType, "轻型", "中型", "大型")
VESMARK_ENUM_INFO(EquipSlotType, "装甲", "火控", "支援")
VESMARK_ENUM_INFO(FragmentType, "轻型武器碎片", "中型武器碎片", "大型武器碎片", "装甲装备碎片", "火控装备碎片",
                  "支援装备碎片")
VESMARK_ENUM_INFO(ShopItemType, "武器", "装备", "碎片", "随机武器碎片", "随机装备碎片", "金币", "研发点",
                  "随机军备资源")
VESMARK_ENUM_INFO(LevelType, "主线关卡", "章节挑战", "无尽挑战")
VESMARK_ENUM_INFO(WeaponType, "加特林", "轻机枪", "重机枪", "激光枪", "火箭筒", "霰弹枪", "加农炮40", "高爆加农炮40",
                  "轨道炮", "加农炮", "榴弹炮")
VESMARK_ENUM_INFO(ShootMode, "自动射击", "半自动射击")
VESMARK_ENUM_INFO(UpgradeType, "威力", "射速", "精度", "弹匣容量", "伤害范围", "弹丸数量")
VESMARK_ENUM_INFO(UpgradeAttributeType, "结构强度", "装甲强度", "移动速度")
VESMARK_ENUM_INFO(BulletSizeType, "小型", "中型", "大型")
VESMARK_ENUM_INFO(VehicleType, "装甲车", "装甲战车", "坦克", "导弹战车")
VESMARK_ENUM_INFO(LevelSupplyType, "血量修正百分比", "伤害修正百分比", "爆炸范围修正百分比", "单发数量修正百分比",
                  "弹匣容量修正百分比", "射击速度修正百分比", "装弹速度修正百分比")
VESMARK_ENUM_INFO(LevelDifficultyType, "生命增加", "攻击增加", "攻速增加")
VESMARK_ENUM_INFO(FightAreaGrade, "简单", "普通", "困难")
VESMARK_ENUM_INFO(LevelGrade, "G", "F", "E", "D", "C", "B", "A", "S", "SS")
VESMARK_ENUM_INFO(BonusGrade, "普通", "高级")
VESMARK_ENUM_INFO(BonusType, "金币", "武器", "装备", "碎片")
VESMARK_ENUM_INFO(LogBonusType, "顺序循环", "随机抽取")
VESMARK_ENUM_INFO(CurrencyType, "金币", "研发点")
VESMARK_ENUM_INFO(BuyMode, "广告", "金币", "美元")
VESMARK_ENUM_INFO(PageType, "战斗页面", "挑战页面")
VESMARK_ENUM_INFO(BloodType, "Default", "Green", "None")
VESMARK_ENUM_INFO(AimModeType, "TapPos", "FixedCrosshair", "DynamicCrosshair")

template <typename E>
concept NamedEnum = requires {
  EnumInfo<E>::members;
};

template <NamedEnum E>
constexpr int EnumCount() {
  return static_cast<int>(EnumInfo<E>::members.size());
}

template <NamedEnum E>
constexpr int ToInt(E value) {
  return static_cast<int>(value);
}

template <NamedEnum E>
constexpr bool IsMember(E value) {
  return ToInt(value) >= 0 && ToInt(value) < EnumCount<E>();
}

// The member's name, or an empty view for a value outside the enumeration.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  return IsMember(value) ? EnumInfo<E>::members[static_cast<std::size_t>(ToInt(value))] : std::string_view();
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (std::size_t i = 0; i < EnumInfo<E>::members.size(); ++i)
    if (EnumInfo<E>::members[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

// Where a base rarity is needed the special variants count as their base and 测试中 as 普通.
constexpr ItemRarity BaseRarity(ItemRarity rarity) {
  int v = ToInt(rarity);
  if (v >= 5 && v <= 9) return static_cast<ItemRarity>(v - 5);
  if (v >= 0 && v <= 4) return rarity;
  return ItemRarity::普通;
}

}  // namespace Vesmark
