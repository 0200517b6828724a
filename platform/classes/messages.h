/*
 * Message texts for the component model's exceptions; those with placeholders go through Format,
 * which takes the arguments in the order of the placeholders.
 */
#pragma once

// The component model's own message texts.

namespace velmora::classes_messages {

inline constexpr const char* SInvalidName = "ｺﾝﾎﾟｰﾈﾝﾄ名に ''%s'' は使えません";
inline constexpr const char* SDuplicateName = "ｺﾝﾎﾟｰﾈﾝﾄ名 %s はすでに使われています";
// Gets the index that was asked for, not the limit it broke.
inline constexpr const char* SListIndexError = "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)";
inline constexpr const char* SClassNotFound = "ｸﾗｽ %s が見つかりません";
inline constexpr const char* SDuplicateClass = "ｸﾗｽ %s はすでに登録されています";
// The source's class comes first, then the destination's; a missing source is given as "nil".
inline constexpr const char* SAssignError = "%s を %s に代入できません";
inline constexpr const char* SInvalidCast = "不正な型キャストです";
inline constexpr const char* SReadOnlyProperty = "ﾌﾟﾛﾊﾟﾃｨは書き込み禁止です";
inline constexpr const char* SPropertyType = "ﾌﾟﾛﾊﾟﾃｨの型が正しくありません";
inline constexpr const char* SPropertyRange = "ﾌﾟﾛﾊﾟﾃｨの値が範囲を超えています";
inline constexpr const char* SInvalidUtf8 = "不正な UTF-8 の文字列です";
inline constexpr const char* SNoItemFactory = "ｸﾗｽ %s の項目は作成できません";

} // namespace velmora::classes_messages
