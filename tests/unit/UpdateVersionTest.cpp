#include "core/update/AppBuildInfo.h"
#include "core/update/NumericVersion.h"
#include "core/update/SecureURL.h"
#include "platform/BundleInfo.h"
#include "support/ParamName.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

struct VersionCase
{
    const char *name;
    QString text;
    std::optional<QList<qint64>> components;
};

using NumericVersionParseTest = testing::TestWithParam<VersionCase>;

TEST_P(NumericVersionParseTest, AcceptsDigitsAndDotsOnly)
{
    const std::optional<NumericVersion> parsed = NumericVersion::parse(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().components.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->components(), *GetParam().components);
    }
}

const std::nullopt_t refused = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Update, NumericVersionParseTest, testing::Values(
    VersionCase{"One", "1", QList<qint64>{1}}, VersionCase{"Four", "1.2.3.4", QList<qint64>{1, 2, 3, 4}},
    VersionCase{"LeadingZeros", "01.002", QList<qint64>{1, 2}},
    VersionCase{"Largest", "9223372036854775807", QList<qint64>{9223372036854775807}},
    VersionCase{"Empty", "", refused}, VersionCase{"TrailingDot", "1.", refused}, VersionCase{"LeadingDot", ".1", refused},
    VersionCase{"EmptyPiece", "1..2", refused}, VersionCase{"FivePieces", "1.2.3.4.5", refused},
    VersionCase{"Letter", "1.2a", refused}, VersionCase{"LeadingSpace", " 1.2", refused},
    VersionCase{"TrailingSpace", "1.2 ", refused}, VersionCase{"Sign", "+1", refused},
    VersionCase{"FullWidthDigits", QString::fromUtf8("\xef\xbc\x91.\xef\xbc\x92"), refused},
    VersionCase{"TwentyNines", "99999999999999999999", refused}),
    ParamName());
// clang-format on

struct OrderCase
{
    const char *name;
    const char *left;
    const char *right;
    bool less;
};

using NumericVersionOrderTest = testing::TestWithParam<OrderCase>;

TEST_P(NumericVersionOrderTest, MissingComponentsCountAsZero)
{
    const auto left = NumericVersion::parse(QString::fromLatin1(GetParam().left));
    const auto right = NumericVersion::parse(QString::fromLatin1(GetParam().right));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(*left < *right, GetParam().less);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Update, NumericVersionOrderTest, testing::Values(
    OrderCase{"PatchAdded", "1.0", "1.0.1", true}, OrderCase{"TrailingZeroLeft", "1.0.0", "1.0", false},
    OrderCase{"TrailingZeroRight", "1.0", "1.0.0", false}, OrderCase{"NumericNotTextual", "1.9", "1.10", true},
    OrderCase{"TenAboveNine", "1.10", "1.9", false}, OrderCase{"MajorDecides", "1.99.99.99", "2", true}),
    ParamName());
// clang-format on

struct BuildCase
{
    const char *name;
    QVariant stored;
    std::optional<qint64> build;
};

using BuildNumberTest = testing::TestWithParam<BuildCase>;

TEST_P(BuildNumberTest, IsASignedDecimalWithin64Bits)
{
    EXPECT_EQ(AppBuildInfo::parseBuild(GetParam().stored), GetParam().build);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Update, BuildNumberTest, testing::Values(
    BuildCase{"Plus", "+42", 42}, BuildCase{"Negative", "-3", -3}, BuildCase{"LeadingZeros", "0042", 42},
    BuildCase{"Lowest", "-9223372036854775808", std::numeric_limits<qint64>::min()},
    BuildCase{"OneAboveLargest", "9223372036854775808", std::nullopt}, BuildCase{"Empty", "", std::nullopt},
    BuildCase{"Letter", "4a", std::nullopt}, BuildCase{"LoneSign", "+", std::nullopt},
    BuildCase{"Missing", QVariant(), std::nullopt}, BuildCase{"Number", QVariant(42), std::nullopt}),
    ParamName());
// clang-format on

TEST(AppBuildInfoTest, TakesTextVerbatimAndFallsBackOnAnythingElse)
{
    using Keys = QMap<QString, QVariant>;
    const AppBuildInfo fallback{std::nullopt, std::nullopt, BundleInfo::defaultMinimumSystemVersion(), std::nullopt};
    // clang-format off
    const std::pair<Keys, AppBuildInfo> rows[] = {
        {{}, fallback},
        {{{"CFBundleShortVersionString", 1.2}, {"CFBundleVersion", 7}, {"LSMinimumSystemVersion", 27},
          {"TolvarUpdateURL", QStringList{"https://x"}}}, fallback},
        {{{"CFBundleShortVersionString", " 1.2 "}, {"CFBundleVersion", "7"}, {"LSMinimumSystemVersion", "26.1"},
          {"TolvarUpdateURL", ""}}, {" 1.2 ", 7, "26.1", QString("")}}};
    // clang-format on
    for (const auto &row : rows)
        EXPECT_EQ(AppBuildInfo::read([&](const QString &key) { return row.first.value(key); }), row.second);
}

struct AddressCase
{
    const char *name;
    const char *text;
    bool secure;
};

using SecureURLTest = testing::TestWithParam<AddressCase>;

TEST_P(SecureURLTest, OnlyPlainHttpsAddresses)
{
    EXPECT_EQ(secureURL(QString::fromLatin1(GetParam().text)).has_value(), GetParam().secure);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Update, SecureURLTest, testing::Values(
    AddressCase{"Https", "https://example.com/tolvar.json", true},
    AddressCase{"UpperCasePortQuery", "HTTPS://example.com:443/m.json?channel=beta", true},
    AddressCase{"HighestPort", "https://example.com:65535/", true}, AddressCase{"PlainHttp", "http://example.com/m.json", false},
    AddressCase{"NoScheme", "example.com/m.json", false}, AddressCase{"User", "https://user@example.com/", false},
    AddressCase{"Password", "https://user:secret@example.com/", false},
    AddressCase{"EmptyFragment", "https://example.com/m.json#", false}, AddressCase{"PortZero", "https://example.com:0/", false},
    AddressCase{"PortTooHigh", "https://example.com:65536/", false}, AddressCase{"NoHost", "https:///m.json", false},
    AddressCase{"SpaceInHost", "https://exa mple.com/", false}),
    ParamName());
// clang-format on

} // namespace
