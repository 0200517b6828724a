#pragma once

// The component stream's own message texts; the naming, class and property texts it shares with
// the component model are in platform/classes/messages.h.

namespace velmora::streaming_messages {

inline constexpr const char* SInvalidStreamFormat = "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ";
inline constexpr const char* SReadError = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";
inline constexpr const char* SWriteError = "ｽﾄﾘｰﾑへの書き込みｴﾗｰ";
inline constexpr const char* SChildClassRefused = "ｸﾗｽ %s は %s に読み込めません";
inline constexpr const char* SAncestorNotFound = "'%s' の継承元が存在しません";
inline constexpr const char* SPropertyReadError = "%s.%s の読み込み中のｴﾗｰ: %s";
inline constexpr const char* SPropertyWriteError = "%s.%s の書き込み中のｴﾗｰ: %s";
inline constexpr const char* SUnknownProperty = "ﾌﾟﾛﾊﾟﾃｨが存在しません";
inline constexpr const char* SInvalidPropertyPath = "不正なﾌﾟﾛﾊﾟﾃｨのﾊﾟｽです";
inline constexpr const char* SInvalidPropertyValue = "不正なﾌﾟﾛﾊﾟﾃｨの値です";
inline constexpr const char* SMethodNotFound = "ﾒｿｯﾄﾞ %s が見つかりません";
inline constexpr const char* SFieldClassMismatch = "ﾌｨｰﾙﾄﾞ %s の型が正しくありません";

} // namespace velmora::streaming_messages
