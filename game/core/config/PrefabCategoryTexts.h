#pragma once
// The display texts of the catalogue: each is shown through its key, so the wording can change in
// content/config/PrefabCategory.json without touching code. The default is what a new catalogue
// carries, and what a catalogue that leaves the key out shows. X(key, default) per text, in
// declaration order.
#define VESMARK_PREFAB_CATEGORY_TEXTS(X)                                                                 \
  /* Currencies and random fragments */                                                                  \
  X(goldCoinName, "金币")                                                                                \
  X(developPointName, "研发点")                                                                          \
  X(randomWeaponFragName, "随机武器碎片")                                                                \
  X(randomEquipFragName, "随机装备碎片")                                                                 \
  X(goldCoinEffect, "用于购买军备、碎片和升级军备")                                                      \
  X(developPointEffect, "用于研发载具和解锁新载具")                                                      \
  X(randomWeaponFragEffect, "获得随机类型的武器碎片")                                                    \
  X(randomEquipFragEffect, "获得随机类型的装备碎片")                                                     \
  /* Reward and bonus tips */                                                                            \
  X(notHangUpBonusTip, "当前没有挂机奖励可以领取")                                                       \
  X(notAccountGoldTip, "当前离岸账户没有金币可以获得")                                                   \
  X(noAdTip, "暂时没有广告可以观看")                                                                     \
  X(chapterNoPassTip, "本章节还未通过！")                                                                \
  X(chapterHaveGetTip, "本章节的章节奖励已经领取")                                                       \
  X(bonusGetTip, "奖励已领取")                                                                           \
  X(getBeforeBonusTip, "请先领取上一个奖励")                                                             \
  X(noBonusTip, "目标未达成")                                                                            \
  X(drawUpgradeTip, "奖池升级！！！")                                                                    \
  /* Stat names */                                                                                       \
  X(hpName, "生命值")                                                                                    \
  X(defName, "防御")                                                                                     \
  X(moveSpName, "移动速度")                                                                              \
  X(damageName, "威力")                                                                                  \
  X(shootSpName, "射击速度")                                                                             \
  X(shootAccuracyName, "射击精度")                                                                       \
  X(magazineCapacityName, "弹匣容量")                                                                    \
  X(bulletHurtRangeName, "伤害范围")                                                                     \
  X(eachBulletCountName, "弹丸数量")                                                                     \
  X(reloadSpName, "装弹速度")                                                                            \
  X(autoShootRateName, "自动射击精度")                                                                   \
  /* Upgrade-line tips */                                                                                \
  X(damageUpTip, "升级将增加武器子弹的伤害")                                                             \
  X(shootSpUpTip, "升级将提高射击的速度")                                                                \
  X(shootAccuracyUpTip, "升级将提高射击的精度")                                                          \
  X(magazineCapacityUpTip, "升级将增加每个弹匣的容量")                                                   \
  X(bulletHurtRangeUpTip, "升级将增加子弹的伤害范围")                                                    \
  X(eachBulletCountUpTip, "升级将增加每次射出的子弹数量")                                                \
  /* Vehicle types, weapon slot sizes and equipment slot kinds */                                        \
  X(armorVehicleName, "装甲车")                                                                          \
  X(armorFightVehicleName, "装甲战车")                                                                   \
  X(tankVehicleName, "坦克")                                                                             \
  X(rocketVehicleName, "导弹战车")                                                                       \
  X(lightWeaponName, "轻型武器")                                                                         \
  X(midWeaponName, "中型武器")                                                                           \
  X(largeWeaponName, "大型武器")                                                                         \
  X(armorEquipName, "装甲装备")                                                                          \
  X(fireControlEquipName, "火控装备")                                                                    \
  X(supportEquipName, "支援装备")                                                                        \
  /* Upgrade-line effects */                                                                             \
  X(damageEffect, "武器的子弹伤害")                                                                      \
  X(shootSpEffect, "每秒射击次数")                                                                       \
  X(shootAccuracyEffect, "越高越容易击中准星位置")                                                       \
  X(magazineCapacityEffect, "每个弹匣中的子弹数量")                                                      \
  X(bulletHurtRangeEffect, "子弹的伤害范围")                                                             \
  X(eachBulletCountEffect, "每次开火射出的子弹数量")                                                     \
  /* Fragment names and effects */                                                                       \
  X(lightWeaponFragName, "轻型武器碎片")                                                                 \
  X(midWeaponFragName, "中型武器碎片")                                                                   \
  X(largeWeaponFragName, "大型武器碎片")                                                                 \
  X(armorFragName, "装甲装备碎片")                                                                       \
  X(fireControlFragName, "火控装备碎片")                                                                 \
  X(supportFragName, "支援装备碎片")                                                                     \
  X(lightWeaponFragEffect, "用于升级轻型武器")                                                           \
  X(midWeaponFragEffect, "用于升级中型武器")                                                             \
  X(largeWeaponFragEffect, "用于升级大型武器")                                                           \
  X(armorFragEffect, "用于升级装甲装备")                                                                 \
  X(fireControlFragEffect, "用于升级火控装备")                                                           \
  X(supportFragEffect, "用于升级支援装备")                                                               \
  /* Armament, repair and development tips */                                                            \
  X(noNeedFixTip, "当前载具不需要修复")                                                                  \
  X(fixPartialTip, "金币不足，载具部分修复")                                                             \
  X(fixCompleteTip, "载具完全修复")                                                                      \
  X(weaponSlotNoMatchTip, "武器槽位类型不匹配")                                                          \
  X(noWeaponSlotTip, "没有可用于装备的武器槽位")                                                         \
  X(upgradeSuccessTip, "升级成功")                                                                       \
  X(noFragmentTip, "碎片数量不足")                                                                       \
  X(noEquipSlotTip, "没有可用于装备的装备槽位")                                                          \
  X(slotNoMatchTip, "军备槽位类型不匹配")                                                                \
  X(specialSlotNoMatchTip, "这不是一个")                                                                 \
  X(equipSlotNoMatchTip, "装备槽位不匹配")                                                               \
  X(slotLockTip, "槽位未解锁")                                                                           \
  X(haveDevelopTip, "该研发项已研发")                                                                    \
  X(developBeforeTip, "请先研发前面的研发项")                                                            \
  X(developSuccessTip, "研发成功")                                                                       \
  /* Tutorial guide texts */                                                                             \
  X(vehicleHideGuide1, "开始新战役时，载具会开启隐形状态")                                               \
  X(vehicleHideGuide2, "当载具处于隐形状态时，敌人不会对载具发起攻击")                                   \
  X(autoModeGuide1, "游戏中的武器分为自动射击模式和半自动射击模式")                                      \
  X(autoModeGuide2, "自动射击模式的枪械按住屏幕就会射出子弹")                                            \
  X(autoModeGuide3, "但在开始新战役时，需要先点击一下屏幕才能激活自动射击模式")                          \
  X(observeGuide1, "载具移动时无法射击，但会重新进入隐形状态")                                           \
  X(observeGuide2, "按住按钮让载具沿轨道移动，松开按钮即可停止移动")                                     \
  X(switchWeaponGuide, "点击下方的武器图标可以切换武器")                                                 \
  X(passTargetGuide, "击败所有敌人才能通过关卡！")                                                       \
  X(equipPageGuide1, "装备界面用于装备载具、升级武器和装备")                                             \
  X(equipPageGuide2, "载具左边的3个槽位为武器槽，右边的3个槽位为装备槽")                                 \
  X(disassembleGuide1, "拆卸武器和装备的方法有两种，第一种是将其拖拽到拆卸按钮或仓库区域")               \
  X(disassembleGuide2, "第二种是先点击拆卸按钮，再点击要拆卸的武器和装备，这种方法可以拆卸多个")         \
  X(equipWeaponGuide1, "武器分为大型、中型和小型，武器槽位向下兼容，即大型槽位也可以装备中型和小型武器") \
  X(equipWeaponGuide2, "拖动武器到槽位中即可装备武器")                                                   \
  X(equipEquipmentGuide1, "装备分为装甲、火控和支援，装备槽位只能装备对应类型的装备")                    \
  X(equipEquipmentGuide2, "拖动装备到对应类型的装备槽位中")                                              \
  X(detailPageGuide1, "点击武器或装备会进入对应的详情页面")                                              \
  X(detailPageGuide2, "详情页面会显示武器和装备的具体属性，同时也可以在这里升级或分解它们")              \
  X(halfAutoModeGuide1, "除机枪外的枪械都使用半自动射击模式，需要先按住屏幕瞄准，再点击屏幕射击")        \
  X(aimGuide, "按住并滑动屏幕进行瞄准")                                                                  \
  X(clickShootGuide, "点击或按住屏幕进行射击")                                                           \
  X(halfAutoModeGuide2, "当然你也可以一边瞄准一边点击或按住屏幕进行射击")                                \
  X(offshoreGuide, "每次经过战斗后，离岸账户都会存入一笔钱，记得在溢出前提取")                           \
  X(hangUpGuide, "在线或离线的每分钟都会积累金币，收益会随着通过的章节数不断提高")                       \
  X(thirdLevelGuide, "敌人正面火力过于凶猛时，绕到侧面攻击不失为一个好对策")                             \
  X(shopGuide, "商店界面可以购买各种军备资源")                                                           \
  X(vehiclePageGuide, "在载具界面中，你可以通过载具科技树升级载具和研发新载具")                          \
  X(vehiclePageGuide2, "载具的升级方向有3个，分别是武器槽、装备槽和载具属性")                            \
  X(weaponDirGuide1, "武器槽升级方向用于获得新武器槽和升级武器槽类型")                                   \
  X(newWeaponSlotGuide, "为载具解锁一下新武器槽吧！")                                                    \
  X(equipDirGuide, "装备槽升级方向用于获得新装备槽")                                                     \
  X(newEquipSlotGuide, "为载具解锁一下新装备槽吧！")                                                     \
  X(attributeDirGuide, "属性升级方向用于提升载具属性，可提升属性为结构强度、装甲强度和移动速度")         \
  X(newAttributeDirGuide, "提升一下载具的结构强度吧！")                                                  \
  X(newVehicleGuide, "只有研发完一个载具的所有研发项才能研发新载具")                                     \
  X(vehicleGuide1, "载具分为4种，分别是装甲车、装甲战车、坦克和导弹战车")                                \
  X(vehicleGuide2, "每个载具都拥有科技树，但具体研发项内容不太一样")                                     \
  X(guideOver, "继续战斗吧！")                                                                           \
  X(chapterBonusGuide, "每通过一个章节的关卡，就能领取对应的章节奖励")                                   \
  X(switchChapterGuide, "滑动章节缩略图，可以切换章节")                                                  \
  X(challengePageGuide, "每通过前四章节中的一章，对应的章节挑战关卡就会解锁")                            \
  X(endlessLevelGuide, "通过所有章节挑战关卡后，才能解锁无尽挑战，这里拥有无穷的敌人和更加丰富的奖励！") \
  X(fixVehicleGuide1, "有载具受到了损伤，我们去装备界面修复它吧！")                                      \
  X(fixVehicleGuide2, "当载具血量为0时，就无法战斗了，这时可以选择更换或者修复载具")                     \
  X(fixVehicleGuide3, "点击修复按钮可以修复载具损失的血量")                                              \
  X(getNewVehicle, "恭喜你获得了一个新载具，我们去切换一下使用的载具")                                   \
  X(switchVehicleGuide, "左右滑动即可切换载具")                                                          \
  X(switchVehicleGuideOver, "为新载具装备一下吧！")                                                      \
  X(attackSpecialEnemy, "优先消灭头上有标志的特殊敌人")                                                  \
  X(attackRocketEnemy, "头上有火箭标志的敌人会召唤火箭打击")                                             \
  /* Battle tips and kill-feed words */                                                                  \
  X(vehicleDestroyedTip, "载具已损毁，请修理或使用其他载具战斗!")                                        \
  X(firstEquipWeaponTip, "请先为使用的载具装备一个武器！")                                               \
  X(defenseExplodeTip, "抵御了一次爆炸物攻击")                                                           \
  X(noMoneyTip, "金币不足")                                                                              \
  X(enhanceDiffTip, "难度提升！！！")                                                                    \
  X(enemyDeadTip, "击败敌人")                                                                            \
  X(enemyDestroyTip, "被摧毁")                                                                           \
  X(enemyVehicleTip, "敌方载具")                                                                         \
  X(enemyDeviceTip, "敌方装置")                                                                          \
  X(enemyWeaponTip, "敌方武器")                                                                          \
  X(enemyBulletTip, "敌方炮弹")
