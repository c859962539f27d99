/*
 * Holds the vocabulary of the event script as one constant table and finds its rows by opcode or
 * by name. ReadEventFile asks a row whether a text follows the opcode and how many argument
 * expressions come after that, so the table fixes the layout of the event data as well as the
 * names. Both lookups walk the rows from the top to the closing row, whose opcode is 0. They
 * return pointers into the table, which nobody has to free.
 */
#include "field/event_command_table.h"

#include <cstring>

// HasText and ArgCount must agree with the stored data: for SetMes the reader takes opcode 2, one
// text and then six expressions, and a count of 5 would make it read the start of the sixth as the
// next opcode. ArgCount must also stay within kEventCommandArgs (16), where the reader stops; the
// largest here is SetEne's 14. The interpreter's cost table looks up some names and uses the row
// without a null test, so renaming one here means renaming it there.
const EventCommandRow EventCommandTable[kEventCommandRowCount + 1] = {
    {1, "End", 0, 0, "End ;"},
    {2, "SetMes", 1, 6, "SetMes 本文 番号 X Y Z 基準点 その他のパラメータ ;"},
    {3, "DelMes", 0, 1, "DelMes 番号 ;"},
    {78, "DelMesQ", 0, 1, "DelMesQ 番号 ;"},
    {4, "Stop", 0, 1, "Stop (解除：0  主人公のみ：1  主人公と正面の人：2  全体：3　主人公と敵：4);"},
    {40, "ReturnVillage", 0, 1, "ReturnVillage　(強制しない：0  強制する：1  BGMを切り替えない：3);"},
    {45, "OpenMenu", 0, 1, "OpenMenu　(入れ替え等許可：0  通常メニュー：1　入れ替えのみ：2);"},
    {48, "Shop", 0, 2, "Shop ショップ番号 控えの有無;"},
    {72, "ShopMan", 0, 9, "ShopMan 控えの有無 商品×８(無しなら1000でも指定しといて。);"},
    {82, "Tutorial", 0, 1, "Tutorial　チュートリアル番号;"},
    {55, "FleaMarket", 0, 1, "FleaMarket 控えの有無;"},
    {56, "Farm", 0, 1, "Farm 控えの有無;"},
    {68, "Seed", 0, 1, "Seed 控えの有無;"},
    {53, "Sell", 0, 1, "Sell 控えの有無;"},
    {42, "NextMonth", 0, 0, "NextMonth　;"},
    {46, "SetFriend", 0, 1, "SetFriend 番号;"},
    {79, "SetEggFriend", 0, 1, "SetEggFriend 番号;"},
    {47, "SetParty", 0, 1, "SetParty 番号;"},
    {70, "LeaveParty", 0, 1, "LeaveParty 番号;"},
    {5, "ChangeMap", 0, 5, "ChangeMap マップ番号 X Y Z 方向;"},
    {35, "Battle", 0, 1, "Battle 番号;"},
    {60, "AddEnemyLv", 0, 1, "AddEnemyLv 上昇レベル;"},
    {36, "GetItem", 0, 1, "GetItem アイテム番号;"},
    {51, "SpendItem", 0, 1, "SpendItem アイテム番号;"},
    {80, "AddMarket", 0, 1, "AddMarket アイテム番号;"},
    {66, "HealAll", 0, 0, "HealAll ;"},
    {86, "MonthTitle", 0, 0, "MonthTitle ;"},
    {26, "MapTitle", 0, 0, "MapTitle ;"},
    {83, "ChangeMapTitle", 1, 0, "ChangeMapTitle マップタイトル;"},
    {6, "Wait", 0, 1, "Wait フレーム数 (0でキー入力待ち)"},
    {21, "StartEventSkip", 0, 0, "StartEventSkip ;"},
    {22, "EndEventSkip", 0, 0, "EndEventSkip ;"},
    {29, "PlayWave", 0, 1, "PlayWave 番号"},
    {30, "PlayBGM", 0, 1, "PlayBGM 番号"},
    {88, "SetFade", 0, 2, "SetFade 時間 目標音量（％）"},
    {87, "SetFadeOut", 0, 1, "SetFadeOut 時間"},
    {44, "MapColor", 0, 4, "MapColor A R G B"},
    {59, "BGColor", 0, 1, "BGColor 番号(8以降は特殊なエフェクト)"},
    {23, "SetCamera", 0, 3, "SetCamera X Y (瞬間移動なら1、ゆっくりなら0);"},
    {34, "SetCameraSpeed", 0, 1, "SetCameraSpeed 速さ×10;"},
    {57, "GetMapChip", 0, 4, "GetMapChip 代入先 X Y Z"},
    {58, "SetMapChip", 0, 4, "SetMapChip チップ番号 X Y Z"},
    {74, "ChangeAllChip", 0, 2, "ChangeAllChip 変更前のチップ番号 変更後のチップ番号"},
    {7, "SetObj", 0, 11, "SetObj 番号 X Y Z 方向 速さ 移動頻度 画像 当たり判定 重力/ジャンプ 表示順位等(BlockShadow等);"},
    {17, "SetAniObj", 0, 11, "SetAniObj 番号 X Y Z 方向 速さ 移動頻度 画像 当たり判定 重力/ジャンプ 表示順位等;"},
    {38, "SetAAObj", 0, 13, "SetAAObj 番号 X Y Z 方向 速さ 移動頻度 画像 ｺﾏ数 ｱﾆﾒ速度 当たり判定 重力 表示順位等;"},
    {67, "SetHighObj", 0, 11, "SetHighObj 番号 X Y Z 方向 速さ 移動頻度 画像 当たり判定 重力/ジャンプ 表示順位等;"},
    {18, "SetWoodObj", 0, 11, "SetWoodObj 番号 X Y Z 方向 速さ 移動頻度 画像 当たり判定 重力/ジャンプ 表示順位等;"},
    {41, "SetHAObj", 0, 11, "SetHAObj 番号 X Y Z 方向 速さ 移動頻度 画像 当たり判定 重力/ジャンプ 表示順位等;"},
    {32, "SetBigObj", 0, 11, "SetBigObj 番号 X Y Z 方向 速さ 移動頻度 画像 当たり判定 重力/ジャンプ 表示順位等;"},
    {75, "SetBAObj", 0, 11, "SetBAObj 番号 X Y Z 方向 速さ 移動頻度 画像 当たり判定 重力/ジャンプ 表示順位等;"},
    {50, "SetPutObj", 0, 7, "SetPutObj 番号 X Y Z 速さ 画像 表示順位等;"},
    {61, "SetLiftObj", 0, 9, "SetLiftObj 番号 X Y Z 方向 速さ 移動頻度 画像 表示順位等;"},
    {64, "SetNormalTrap", 0, 10, "SetNormalTrap 番号 X Y Z 画像 周期 開始時刻　威力 効果音 表示順位等;"},
    {9, "SetEne", 0, 14, "SetEne 番号 X Y Z 方向 速さ 移動頻度 索敵方針　索敵範囲 リーダー レベル 人数 地形 特殊条件;"},
    {69, "SetEneL", 0, 10, "SetEneL 番号 X Y Z 方向 速さ 移動頻度 索敵方針　索敵範囲 パーティー番号;"},
    {13, "SetBox", 0, 6, "SetBox 番号 X Y Z 方向  宝物番号;"},
    {65, "SetSavePoint", 0, 4, "SetSavePoint 番号 X Y Z;"},
    {8, "DelObj", 0, 1, "DelObj 番号;"},
    {19, "SetObjPos", 0, 4, "SetObjPos 番号 X Y Z;"},
    {20, "SetObjGoal", 0, 4, "SetObjGoal 番号 X Y Z;"},
    {39, "SetObjGoalDir", 0, 3, "SetObjGoalDir 番号 方向(左上が０、時計回り) 距離;"},
    {24, "SetObjDir", 0, 2, "SetObjDir 番号 方向(左上が０、時計回り);"},
    {27, "SetObjImg", 0, 2, "SetObjImg 番号 画像;"},
    {81, "SetObjColor", 0, 6, "SetObjColor 番号 A R G B 変更時間;"},
    {63, "SetObjSpeed", 0, 2, "SetObjSpeed 番号 速さ;"},
    {62, "SetObjGrav", 0, 2, "SetObjGrav 番号 重力指定;"},
    {76, "SetObjParam", 0, 2, "SetObjParam 番号 表示順位、他;"},
    {33, "SetObjView", 0, 2, "SetObjView 番号 描画するかどうか;"},
    {28, "SetObjZSpd", 0, 2, "SetObjZSpd 番号 Z速度×10;"},
    {25, "Goto", 0, 1, "Goto 移動先"},
    {31, "NewLine", 0, 3, "NewLine パラメータA パラメータB 移動先 !Ret イベントID)"},
    {43, "Kill", 0, 1, "Kill イベントID"},
    {11, "If", 0, 4, "If 数1 数2 比較演算子 移動先"},
    {15, "IfBox", 0, 7, "IfBox オブジェクト番号 x1 y1 x2 y2 (内部なら1、外なら0) 移動先"},
    {37, "IfBox3D", 0, 9, "IfBox3D オブジェクト番号 x1 y1 z1 x2 y2 z2(内部なら1、外なら0) 移動先"},
    {49, "Select2", 1, 7, "Select2 選択文(改行で区切る) キャンセル時の選択(0～1) x y z 基準点 移動先1 移動先2"},
    {54, "Select3", 1, 8, "Select3 選択文(改行で区切る) キャンセル時の選択(0～2) x y z 基準点 移動先1 移動先2 移動先3"},
    {52, "Select4", 1, 9, "Select4 選択文(改行で区切る) キャンセル時の選択(0～3) x y z 基準点 移動先1 移動先2 移動先3 移動先4"},
    {16, "Store", 0, 2, "Store 代入先 代入する数　;"},
    {71, "KnockBack", 0, 2, "KnockBack 影響を受ける元　効果音;"},
    {84, "ShowImage", 0, 1, "ShowImage 画像番号（0で消去）;"},
    {77, "Ending", 0, 0, "Ending ;"},
    {85, "TrueEnd", 0, 0, "TrueEnd ;"},
    {73, "Inst", 0, 1, "Inst 番号　;"},
    {14, "OpenBox", 0, 0, "ユーザーは使わないこと。"},
    {10, "Encount", 0, 0, "ユーザーは使わないこと。"},
    {0, nullptr, 0, 0, nullptr},
};

// Rows are not sorted by opcode, hence the linear walk. For an opcode without a row, such as 12,
// ReadEventFile gets null and keeps the command with neither text nor arguments.
const EventCommandRow* FindEventCommand(int32_t opcode) {
  // The walk would give null for these values too; returning here only spares it.
  if (opcode <= 0) return nullptr;
  for (const EventCommandRow* row = EventCommandTable; row->Opcode != 0; ++row) {
    // The first match wins, so a second row with the same opcode would never be found this way.
    if (row->Opcode == opcode) return row;
  }
  return nullptr;
}

// The match is exact, including case, and `name` must be a terminated string because strcmp reads
// it directly.
const EventCommandRow* FindEventCommandByName(const char* name) {
  // The loop has to stop on the opcode before the comparison: the closing row's Name is null and
  // must not reach strcmp.
  for (const EventCommandRow* row = EventCommandTable; row->Opcode != 0; ++row) {
    if (std::strcmp(row->Name, name) == 0) return row;
  }
  return nullptr;
}
