/*
 * Checks replace_lone_surrogates in two ways: on whole messages, by parsing the result and
 * comparing the decoded strings, and on cut-off fragments, by comparing the raw text. Rows with
 * valid pairs, escaped backslashes and nearby characters guard against replacing too much.
 */
#include "core/json_surrogates.hpp"

#include <gtest/gtest.h>

#include "core/json.hpp"

namespace ombrel {
namespace {

// The web view's JSON of a page message, and the string it must read as. "\ufffd" is U+FFFD.
TEST(ReplaceLoneSurrogates, AHalfPairBecomesTheReplacementCharacterAndTheMessageSurvives) {
  const struct {
    const char* name;
    const char* json_string;  // a JSON string literal as the web view writes it
    const char* expected;     // UTF-8
  } cases[] = {
      {"title cut after the first half of an emoji", R"("Write \ud83d")", "Write \xEF\xBF\xBD"},
      {"second half alone", R"("\ude00 done")", "\xEF\xBF\xBD done"},
      {"upper-case hex", R"("\uD83D")", "\xEF\xBF\xBD"},
      {"two first halves, then a pair", R"("\ud83d\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"second half before a first half", R"("\ude00\ud83d")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"first half before another escape", R"("\ud83d\u0041\n")", "\xEF\xBF\xBD\x41\n"},
      {"first half before an escaped quote", R"("\ud83d\"")", "\xEF\xBF\xBD\""},
      {"escaped backslash before a lone half", R"("\\\ud83d")", "\\\xEF\xBF\xBD"},
      // Not escapes of a surrogate: left alone.
      {"a whole pair", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {"escaped backslash, then text that looks like an escape", R"("\\ud83d")", "\\ud83d"},
      {"the emoji as UTF-8", "\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"},
      {"a character below the surrogates", R"("\ud7ff")", "\xED\x9F\xBF"},
      {"a character above them", R"("\ue000")", "\xEE\x80\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The literal brings its own quotes. The 1 after it shows that the rest of the array survives
    // the replacement.
    const std::string message =
        std::string(R"({"cmd":"shell:sql.execute","args":{"values":[)") + c.json_string + R"(,1]}})";
    // With exceptions turned off, text that does not parse gives a discarded value, which is no
    // object, so the assertion below stops the row and prints the text.
    const Json parsed = Json::parse(replace_lone_surrogates(message), nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << replace_lone_surrogates(message);
    EXPECT_EQ(parsed["cmd"], "shell:sql.execute");
    EXPECT_EQ(parsed["args"]["values"], Json::array({c.expected, 1}));
  }
}

TEST(ReplaceLoneSurrogates, CutOffTextIsReadNoFurtherThanItsEnd) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"\\", "\\"},
      {"\\u", "\\u"},
      {"\\ud83", "\\ud83"},
      {"abc\\", "abc\\"},
      {"\\uzzzz", "\\uzzzz"},
      {"\\ud83d\\u", "\\ufffd\\u"},
  };
  for (const auto& c : cases) EXPECT_EQ(replace_lone_surrogates(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace ombrel
