#pragma once

#include "lan/shared_answer.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// The collaborators' copies of the data: shared answers made once per published revision and
// account.
namespace dorven::lan {

// The answers of the current revision, by account (the only part of the copy that differs between
// collaborators). Older answers live on only while a connection still sends them.
struct SnapshotAnswers {
    std::uint64_t generation = 0;
    std::uint64_t revision = 0;
    std::map<std::string, std::shared_ptr<SharedAnswer const>> by_prefix;
    // A random text fixed for the process, so that an ETag never names two different bodies,
    // even across restarts; and a counter for the answers made.
    std::string nonce;
    std::uint64_t made = 0;
};

// Whether an If-None-Match value names `etag` (a list, "*", or weak forms: RFC 9110, section
// 13.1.2, weak comparison).
bool if_none_match_matches(std::string_view header, std::string_view etag);

} // namespace dorven::lan
