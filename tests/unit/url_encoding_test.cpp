/*
 * Checks percent-encoding byte by byte against fixed results, then the mail and message links
 * built from encoded fields, where a stray & or # in the text would otherwise end a field early.
 */
#include "runtime/url_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncodeTest, EncodesEveryByteOutsideTheUnreservedSet) {
  struct Case {
    std::string_view text;
    std::string_view encoded;
  };
  // The case with a zero byte passes its length of 3 explicitly; built from the bare literal, the
  // view would stop at that byte and be empty.
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"?/:&#%+=", "%3F%2F%3A%26%23%25%2B%3D"},
      {"don\xE2\x80\x99t", "don%E2%80%99t"},  // U+2019, byte by byte
      {"line one\nline two", "line%20one%0Aline%20two"},
      {"it's (50!)", "it%27s%20%2850%21%29"},
      {"@*[]", "%40%2A%5B%5D"},
      {std::string_view("\x00\x7F\xFF", 3), "%00%7F%FF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::percentEncode(c.text), c.encoded) << c.text;
  }
}

TEST(ShareUrlTest, MailtoAndSmsCarryEncodedFieldsWithoutRecipient) {
  EXPECT_EQ(rt::mailtoUrl("Try this?", "Fans & friends: https://x.test/a?id=1#top"),
            "mailto:?subject=Try%20this%3F"
            "&body=Fans%20%26%20friends%3A%20https%3A%2F%2Fx.test%2Fa%3Fid%3D1%23top");
  // Empty fields keep their names in the link rather than being left out.
  EXPECT_EQ(rt::mailtoUrl("", ""), "mailto:?subject=&body=");
  EXPECT_EQ(rt::smsUrl("100% fan\xE2\x80\x99s quiz + more"),
            "sms:?body=100%25%20fan%E2%80%99s%20quiz%20%2B%20more");
}

}  // namespace
