/*
 * Compares the encoded form body with exact strings for field order, escaping and empty values.
 */
#include "platform/web/WebForm.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(WebFormTest, KeepsFieldOrderAndWritesNumbersInDecimal) {
    WebForm form;
    form.AddField("table", "useKarvolin");
    form.AddField("score", -1234567890123LL);
    form.AddField("limit", "30");
    EXPECT_EQ(form.Encode(), "table=useKarvolin&score=-1234567890123&limit=30");
}

TEST(WebFormTest, EscapesEverySeparatorAndNonAsciiByte) {
    WebForm form;
    // Names are escaped like values. A space becomes %20, a plus sign %2B, and the two UTF-8 bytes
    // of one letter are escaped separately.
    form.AddField("na me", "a&b=c d+e%f\xC3\xA9\n");
    EXPECT_EQ(form.Encode(), "na%20me=a%26b%3Dc%20d%2Be%25f%C3%A9%0A");
}

TEST(WebFormTest, EmptyFormAndEmptyValues) {
    WebForm form;
    EXPECT_EQ(form.Encode(), "");
    form.AddField("avatar", "");
    EXPECT_EQ(form.Encode(), "avatar=");
}

}  // namespace
}  // namespace kv
