#pragma once
// What a record may hold, checked once where it is read (FromJson calls these): a record that
// breaks a rule is refused whole with RecordError, so an impossible board (no tubes, a tube of
// length 0, more layers than room, colour 999, two tubes with one index) never reaches play.
#include <stdexcept>

#include "core/Records.h"

namespace flasko {

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxColour = 12;     // colours 1..12; 0 is an empty cell
inline constexpr int kMinTubeLength = 3;  // the views know short (3), normal (4) and long (5) tubes
inline constexpr int kMaxTubeLength = 5;
inline constexpr int kNormalTubeLength = 4;  // every tube of a normal level file
inline constexpr int kMaxTubes = 16;         // two rows of eight, the extra tube included

void Check(const TubeData& v);
void Check(const LevelData& v);
void Check(const ExtraLevelData& v);
void Check(const GameLevelData& v);
void Check(const UndoState& v);
void Check(const GameProcData& v);

}  // namespace flasko
