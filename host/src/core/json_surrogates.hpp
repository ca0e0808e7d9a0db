#pragma once
// The page's strings are UTF-16 and may hold half of a surrogate pair (a title cut inside an emoji).
// The web view writes such a half as a "\ud83d" escape, which a strict JSON parser refuses, losing the
// whole message over one character.

#include <string>
#include <string_view>

namespace ombrel {

// `json_text` with every "\uXXXX" escape of an unpaired surrogate replaced by "\ufffd" (the
// replacement character); pairs and everything else stay as they are.
std::string replace_lone_surrogates(std::string_view json_text);

}  // namespace ombrel
