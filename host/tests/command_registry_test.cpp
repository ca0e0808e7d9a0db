/*
 * Follows a command from its name and JSON arguments to the one answer the page gets. The fixture
 * registers a sample command, whose decoder must succeed before the handler sees the number, and a
 * recorder turns the answer that arrives into a line of text to compare. The last tests use the
 * reply handle directly: copies share one call, the first answer counts, and a call whose handles
 * are all gone without an answer is rejected.
 */
#include "commands/command_registry.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "reply_recorder.hpp"

namespace ombrel {
namespace {

Result<std::uint32_t> decode_count(const ArgReader& args) { return args.unsigned32("count"); }

class CommandRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    // Noting the label and the number shows both that the handler ran and what it was given.
    registry_.add("count", decode_count, [this](std::uint32_t count, CommandCall& call) {
      handled_.push_back(call.window_label + " " + std::to_string(count));
      call.reply.resolve(count);
    });
  }

  std::string dispatch(const std::string& name, const Json& args) {
    ReplyRecorder recorder;
    // The call is a temporary, so its handle is gone before the recorder is read. A handler that
    // neither answers nor keeps a copy would be seen as "rejected no reply".
    registry_.dispatch(name, args, CommandCall{"main", recorder.reply()});
    return recorder.seen();
  }

  CommandRegistry registry_;
  std::vector<std::string> handled_;
};

TEST_F(CommandRegistryTest, DecodesBeforeTheHandlerRunsAndRejectsUnknownNames) {
  // An empty last column means the handler must not have run. The text "3" is not converted to a
  // number, and names are matched with their case.
  const struct {
    const char* name;
    Json args;
    const char* answer;
    std::vector<std::string> handled;
  } cases[] = {
      {"count", {{"count", 3}}, "resolved 3", {"main 3"}},
      {"count",
       {{"count", "3"}},
       "rejected invalid args for command count: count must be an unsigned 32-bit integer",
       {}},
      {"count", Json::object(), "rejected invalid args for command count: count is missing", {}},
      {"Count", {{"count", 3}}, "rejected unknown command: Count", {}},
      {"", Json::object(), "rejected unknown command: ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string{c.name} + " " + c.args.dump());
    handled_.clear();
    EXPECT_EQ(dispatch(c.name, c.args), c.answer);
    EXPECT_EQ(handled_, c.handled);
  }
}

// A handler that throws must not leave the page with a success, nor unwind into the web engine.
TEST_F(CommandRegistryTest, AHandlerThatThrowsRejectsWithItsText) {
  registry_.add("fails", no_args, [](NoArgs, CommandCall&) { throw std::runtime_error("out of memory"); });
  // The exception comes after the answer, so the rejection it causes is ignored and the page keeps
  // "resolved 1".
  registry_.add("answers then fails", no_args, [](NoArgs, CommandCall& call) {
    call.reply.resolve(1);
    throw std::runtime_error("late");
  });
  const struct {
    const char* name;
    const char* answer;
  } cases[] = {
      {"fails", "rejected fails failed: out of memory"},
      {"answers then fails", "resolved 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the macro, because the statement inside it has a scope of its own.
    std::string seen;
    EXPECT_NO_THROW(seen = dispatch(c.name, Json::object()));
    EXPECT_EQ(seen, c.answer);
  }
}

TEST_F(CommandRegistryTest, ANameCanBeRegisteredOnlyOnce) {
  EXPECT_THROW(registry_.add("count", no_args, [](NoArgs, CommandCall&) {}), std::logic_error);
  // The refused handler answers nothing, so "resolved 1" shows that the first registration is
  // still in place.
  EXPECT_EQ(dispatch("count", {{"count", 1}}), "resolved 1");
}

TEST(Reply, AnswersOnceAndRejectsWhenDroppedUnanswered) {
  // The object keeps "b" before "a", so members stay in the order they were added. resolve_text
  // passes its JSON on as it is, whereas resolve would make a quoted string of it. The stray byte
  // 0xff becomes U+FFFD, which is EF BF BD in UTF-8.
  const struct {
    const char* name;
    void (*act)(const Reply&);
    const char* seen;
  } cases[] = {
      {"resolve",
       [](const Reply& r) {
         r.resolve(Json{{"b", 1}, {"a", 2}});
       },
       R"(resolved {"b":1,"a":2})"},
      {"resolve text", [](const Reply& r) { r.resolve_text("[1,2]"); }, "resolved [1,2]"},
      {"reject",
       [](const Reply& r) {
         r.reject(Error{ErrorKind::storage, "disk full"});
       },
       "rejected disk full"},
      {"abandon", [](const Reply& r) { r.abandon(); }, "abandoned"},
      {"second answer ignored",
       [](const Reply& r) {
         r.resolve(nullptr);
         Reply copy = r;  // NOLINT(performance-unnecessary-copy-initialization): a second handle is the point
         copy.reject(Error{ErrorKind::platform, "late"});
       },
       "resolved null"},
      {"dropped", [](const Reply&) {}, "rejected no reply"},
      {"invalid UTF-8 replaced", [](const Reply& r) { r.resolve("a\xff"); }, "resolved \"a\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyRecorder recorder;
    // The handle lives until the end of this statement, so the "dropped" row has its rejection
    // before the next line looks.
    c.act(recorder.reply());
    EXPECT_EQ(recorder.seen(), c.seen);
  }
}

TEST(Reply, ACopyOnAnotherThreadKeepsTheCallOpenUntilItAnswers) {
  ReplyRecorder recorder;
  std::thread worker;
  {
    // This handle ends with the block and leaves the call to the worker's copy. If each handle
    // rejected on its own when destroyed, the recorder would show "rejected no reply".
    Reply reply = recorder.reply();
    worker = std::thread([copy = reply] { copy.resolve("late but there"); });
  }
  // Joining first makes sure the answer has arrived, and that the worker is done before the
  // recorder is destroyed.
  worker.join();
  EXPECT_EQ(recorder.seen(), R"(resolved "late but there")");
}

}  // namespace
}  // namespace ombrel
