/*
 * Gathers fixed Japanese texts as compile-time constants for the code that reports these errors.
 * Each one is a complete message without format placeholders, so it can be used as it stands, and
 * inline gives all including files one shared definition.
 */
#pragma once

// The user-interface layer's own message texts.

namespace velmora::ui_messages {

inline constexpr const char* SCannotFocus = "無効または非表示のｳｨﾝﾄﾞｳにはﾌｫｰｶｽを設定できません";
inline constexpr const char* SControlParentItself = "ｺﾝﾄﾛｰﾙは自分自身を親にできません";
inline constexpr const char* SShowModalTwice = "表示中のｳｨﾝﾄﾞｳをﾓｰﾀﾞﾙにはできません";
inline constexpr const char* SNoModalScreen = "ﾓｰﾀﾞﾙ表示する画面がありません";
inline constexpr const char* SGridIndexOutOfRange = "ｸﾞﾘｯﾄﾞのｲﾝﾃﾞｯｸｽが範囲を超えています";
inline constexpr const char* SFixedColTooBig = "固定列数は列数より小さくなければなりません";
inline constexpr const char* SFixedRowTooBig = "固定行数は行数より小さくなければなりません";
inline constexpr const char* SGridCursorOnFixed = "固定されたｾﾙは選択できません";
inline constexpr const char* SGridListRefused = "ｸﾞﾘｯﾄﾞの列や行には項目を追加できません";
inline constexpr const char* SNotAPage = "ﾍﾟｰｼﾞｺﾝﾄﾛｰﾙのﾍﾟｰｼﾞではありません";

} // namespace velmora::ui_messages
