#pragma once
// Reading the game server's replies: their text without surrounding white space, and a short,
// printable piece of one for a log line.
#include <string>

namespace WebReply {

std::string Trimmed(const std::string& body);
// At most 60 characters, anything unprintable as '.', "..." when cut.
std::string Snippet(const std::string& body);

}  // namespace WebReply
