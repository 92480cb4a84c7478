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

class NumericVersionParseTest : public testing::TestWithParam<VersionCase>
{
};

TEST_P(NumericVersionParseTest, AcceptsDigitsAndDotsOnly)
{
    const std::optional<NumericVersion> parsed = NumericVersion::parse(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().components.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->components(), *GetParam().components);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Update, NumericVersionParseTest,
    testing::Values(
        VersionCase{"One", "1", QList<qint64>{1}}, VersionCase{"Four", "1.2.3.4", QList<qint64>{1, 2, 3, 4}},
        VersionCase{"Zeros", "0.0", QList<qint64>{0, 0}}, VersionCase{"LeadingZeros", "01.002", QList<qint64>{1, 2}},
        VersionCase{"Largest", "9223372036854775807", QList<qint64>{9223372036854775807}}, VersionCase{"Empty", "", {}},
        VersionCase{"LoneDot", ".", {}}, VersionCase{"TrailingDot", "1.", {}}, VersionCase{"LeadingDot", ".1", {}},
        VersionCase{"EmptyPiece", "1..2", {}}, VersionCase{"FivePieces", "1.2.3.4.5", {}},
        VersionCase{"Letter", "1.2a", {}}, VersionCase{"PrefixV", "v1.2", {}}, VersionCase{"LeadingSpace", " 1.2", {}},
        VersionCase{"TrailingSpace", "1.2 ", {}}, VersionCase{"Minus", "-1", {}}, VersionCase{"Plus", "+1", {}},
        VersionCase{"Comma", "1,2", {}},
        VersionCase{"FullWidthDigits", QString::fromUtf8("\xef\xbc\x91.\xef\xbc\x92"), {}},
        VersionCase{"TwentyNines", "99999999999999999999", {}}),
    ParamName());

struct OrderCase
{
    const char *name;
    const char *left;
    const char *right;
    bool less;
};

class NumericVersionOrderTest : public testing::TestWithParam<OrderCase>
{
};

TEST_P(NumericVersionOrderTest, MissingComponentsCountAsZero)
{
    const auto left = NumericVersion::parse(QString::fromLatin1(GetParam().left));
    const auto right = NumericVersion::parse(QString::fromLatin1(GetParam().right));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(*left < *right, GetParam().less);
}

INSTANTIATE_TEST_SUITE_P(Update, NumericVersionOrderTest,
                         testing::Values(OrderCase{"PatchAdded", "1.0", "1.0.1", true},
                                         OrderCase{"TrailingZeroLeft", "1.0.0", "1.0", false},
                                         OrderCase{"TrailingZeroRight", "1.0", "1.0.0", false},
                                         OrderCase{"NumericNotTextual", "1.9", "1.10", true},
                                         OrderCase{"TenAboveNine", "1.10", "1.9", false},
                                         OrderCase{"MajorDecides", "1.99.99.99", "2", true},
                                         OrderCase{"Same", "26.0.1", "26.0.1", false}),
                         ParamName());

struct BuildCase
{
    const char *name;
    QVariant stored;
    std::optional<qint64> build;
};

class BuildNumberTest : public testing::TestWithParam<BuildCase>
{
};

TEST_P(BuildNumberTest, IsASignedDecimalWithin64Bits)
{
    EXPECT_EQ(AppBuildInfo::parseBuild(GetParam().stored), GetParam().build);
}

INSTANTIATE_TEST_SUITE_P(
    Update, BuildNumberTest,
    testing::Values(BuildCase{"Plain", QStringLiteral("42"), 42}, BuildCase{"Plus", QStringLiteral("+42"), 42},
                    BuildCase{"Negative", QStringLiteral("-3"), -3},
                    BuildCase{"LeadingZeros", QStringLiteral("0042"), 42},
                    BuildCase{"Lowest", QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min()},
                    BuildCase{"OneAboveLargest", QStringLiteral("9223372036854775808"), std::nullopt},
                    BuildCase{"Empty", QStringLiteral(""), std::nullopt},
                    BuildCase{"Letter", QStringLiteral("4a"), std::nullopt},
                    BuildCase{"LoneSign", QStringLiteral("+"), std::nullopt},
                    BuildCase{"Missing", QVariant(), std::nullopt}, BuildCase{"Number", QVariant(42), std::nullopt}),
    ParamName());

TEST(AppBuildInfoTest, MissingOrWronglyTypedKeysFallBack)
{
    const QMap<QString, QVariant> wrong{{"CFBundleShortVersionString", 1.2},
                                        {"CFBundleVersion", 7},
                                        {"LSMinimumSystemVersion", 27},
                                        {"TolvarUpdateURL", QStringList{"https://x"}}};
    for (const auto &keys : {QMap<QString, QVariant>{}, wrong}) {
        const AppBuildInfo info = AppBuildInfo::read([&](const QString &key) { return keys.value(key); });
        EXPECT_EQ(info,
                  (AppBuildInfo{std::nullopt, std::nullopt, BundleInfo::defaultMinimumSystemVersion(), std::nullopt}));
    }
}

TEST(AppBuildInfoTest, TakesTextVerbatim)
{
    const QMap<QString, QVariant> keys{{"CFBundleShortVersionString", " 1.2 "},
                                       {"CFBundleVersion", "7"},
                                       {"LSMinimumSystemVersion", "26.1"},
                                       {"TolvarUpdateURL", ""}};
    const AppBuildInfo info = AppBuildInfo::read([&](const QString &key) { return keys.value(key); });
    EXPECT_EQ(info, (AppBuildInfo{" 1.2 ", 7, "26.1", QString("")}));
}

struct AddressCase
{
    const char *name;
    const char *text;
    bool secure;
};

class SecureURLTest : public testing::TestWithParam<AddressCase>
{
};

TEST_P(SecureURLTest, OnlyPlainHttpsAddresses)
{
    EXPECT_EQ(secureURL(QString::fromLatin1(GetParam().text)).has_value(), GetParam().secure);
}

INSTANTIATE_TEST_SUITE_P(
    Update, SecureURLTest,
    testing::Values(AddressCase{"Https", "https://example.com/tolvar.json", true},
                    AddressCase{"UpperCasePortQuery", "HTTPS://example.com:443/m.json?channel=beta", true},
                    AddressCase{"HighestPort", "https://example.com:65535/", true},
                    AddressCase{"PlainHttp", "http://example.com/m.json", false},
                    AddressCase{"File", "file:///etc/passwd", false},
                    AddressCase{"NoScheme", "example.com/m.json", false},
                    AddressCase{"User", "https://user@example.com/", false},
                    AddressCase{"Password", "https://user:secret@example.com/", false},
                    AddressCase{"Fragment", "https://example.com/m.json#top", false},
                    AddressCase{"EmptyFragment", "https://example.com/m.json#", false},
                    AddressCase{"PortZero", "https://example.com:0/", false},
                    AddressCase{"PortTooHigh", "https://example.com:65536/", false},
                    AddressCase{"NoHost", "https:///m.json", false},
                    AddressCase{"SpaceInHost", "https://exa mple.com/", false}, AddressCase{"Garbage", "::::", false}),
    ParamName());

} // namespace
