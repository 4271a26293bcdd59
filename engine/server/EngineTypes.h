// Handles and enumerations of the engine interface.
#pragma once

#include <cstdint>

namespace ff {

// Engine-side objects are known to the client only by 32-bit handles.
using TffClientID = uint32_t;
using TffSessionID = uint32_t;
using TffDatabaseID = uint32_t;
using TffCursorID = uint32_t;
using TffSqlStmtID = uint32_t;

constexpr int32_t kDefaultTimeout = 10000;  // milliseconds, the client's value
constexpr int32_t kInheritTimeout = -1;     // "the owner's value applies"

enum TffLockType : uint8_t { ffltNoLock = 0, ffltReadLock = 1, ffltWriteLock = 2 };
enum TffOpenMode : uint8_t { omReadOnly = 0, omReadWrite = 1 };
enum TffShareMode : uint8_t { smExclusive = 0, smShared = 1, smShareRead = 2 };
enum TffSearchKeyAction : uint8_t { skaEqual = 0, skaEqualCrack = 1, skaGreater = 2, skaGreaterEqual = 3 };
enum TffIndexType : uint8_t { itComposite = 0, itUserDefined = 1 };

// Names the engine limits: tables, fields, indexes and aliases to 31 characters, folder paths to 219.
constexpr int kMaxNameLength = 31;
constexpr int kMaxPathLength = 219;

}  // namespace ff
