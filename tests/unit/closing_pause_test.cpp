// When a run ends by asking for Enter: only in a console window that opened
// for this program alone and that a person reads and types in.
#include "common/closing_pause.h"

#include <gtest/gtest.h>

#include <string>

namespace bcd {
namespace {

using platform::ConsoleFacts;
using platform::StreamKind;

struct PauseCase {
  std::string name;
  ConsoleFacts facts;
  bool pauses;
};

void PrintTo(const PauseCase& c, std::ostream* os) {
  *os << c.name;
}

class ClosingPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(ClosingPause, OnlyWhenTheWindowIsOursAlone) {
  EXPECT_EQ(window_closes_with_us(GetParam().facts), GetParam().pauses);
}

constexpr StreamKind kConsole = StreamKind::console;

INSTANTIATE_TEST_SUITE_P(
    Table, ClosingPause,
    ::testing::Values(PauseCase{"DoubleClickedOrFolderDropped", {1, kConsole, kConsole}, true},
                      PauseCase{"CommandPrompt", {2, kConsole, kConsole}, false},
                      PauseCase{"BatchFileStartedFromAPrompt", {3, kConsole, kConsole}, false},
                      PauseCase{"OwnWindowOutputToAFile", {1, kConsole, StreamKind::file}, false},
                      PauseCase{"OwnWindowOutputToAPipe", {1, kConsole, StreamKind::pipe}, false},
                      PauseCase{"OwnWindowOutputToNul", {1, kConsole, StreamKind::other}, false},
                      PauseCase{"OwnWindowInputFromAFile", {1, StreamKind::file, kConsole}, false},
                      PauseCase{"OwnWindowInputFromAPipe", {1, StreamKind::pipe, kConsole}, false},
                      PauseCase{"NoConsoleAtAll", {0, StreamKind::pipe, StreamKind::pipe}, false},
                      // What GetConsoleProcessList gives without a console, whatever the
                      // handles claim.
                      PauseCase{"NoConsoleButConsoleHandles", {0, kConsole, kConsole}, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bcd
