#include "core/browser/address_text.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    std::string typed;
    std::string loaded;
};

class AddressToLoad : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressToLoad, FollowsTheAddressBarRule) {
    EXPECT_EQ(mirunea::addressToLoad(GetParam().typed), GetParam().loaded);
}

// The prefix and the encoding can both apply to one address. In the Japanese row each character
// becomes its three UTF-8 bytes, so 例 turns into %E4%BE%8B, in the host as well as in the path;
// the host is not turned into Punycode.
INSTANTIATE_TEST_SUITE_P(
    HostLikeGetsHttp, AddressToLoad,
    testing::Values(AddressCase{"example.com", "http://example.com"},
                    AddressCase{"www.example.com/a/b?q=1#f", "http://www.example.com/a/b?q=1#f"},
                    AddressCase{"localhost:8080/p", "http://localhost:8080/p"},
                    AddressCase{"LocalHost", "http://LocalHost"},
                    AddressCase{"127.0.0.1:8080/p", "http://127.0.0.1:8080/p"},
                    AddressCase{"[::1]:8080/", "http://[::1]:8080/"},
                    AddressCase{"intranet:8080", "http://intranet:8080"},
                    AddressCase{"例え.jp/パス", "http://%E4%BE%8B%E3%81%88.jp/%E3%83%91%E3%82%B9"},
                    AddressCase{"my-host.example?x", "http://my-host.example?x"}));

// Near misses of the host rule stay unprefixed: "intranet" has neither dot nor port,
// "example.com:" has a colon without a port, "example.com:123456" has too many digits, and "
// example.com" starts with a blank that must not be trimmed.
INSTANTIATE_TEST_SUITE_P(
    EverythingElseAsTyped, AddressToLoad,
    testing::Values(AddressCase{"", ""}, AddressCase{"http://example.com", "http://example.com"},
                    AddressCase{"HTTPS://example.com/", "HTTPS://example.com/"},
                    AddressCase{"about:blank", "about:blank"},
                    AddressCase{"file:///etc/hosts", "file:///etc/hosts"},
                    AddressCase{"data:text/html,hi", "data:text/html,hi"},
                    AddressCase{"javascript:alert(1)", "javascript:alert(1)"},
                    AddressCase{"mailto:someone@example.com", "mailto:someone@example.com"},
                    AddressCase{"intranet", "intranet"}, AddressCase{" example.com", " example.com"},
                    AddressCase{"example.com/a b", "example.com/a b"}, AddressCase{"two words", "two words"},
                    AddressCase{"user@example.com", "user@example.com"},
                    AddressCase{"example..com", "example..com"}, AddressCase{"example.com.", "example.com."},
                    AddressCase{"example.com:", "example.com:"},
                    AddressCase{"example.com:123456", "example.com:123456"}, AddressCase{"[::1", "[::1"},
                    AddressCase{"under_score.example", "under_score.example"}));

// Only bytes of non-ASCII characters are encoded; spaces, a literal "%" and every other ASCII
// character stay as typed.
INSTANTIATE_TEST_SUITE_P(
    NonAsciiPercentEncoded, AddressToLoad,
    testing::Values(
        AddressCase{"http://h/日本語.html?q=é#見出し",
                    "http://h/%E6%97%A5%E6%9C%AC%E8%AA%9E.html?q=%C3%A9#%E8%A6%8B%E5%87%BA%E3%81%97"},
        AddressCase{"  http://h/a b?q=%41&r=ü ", "  http://h/a b?q=%41&r=%C3%BC "},
        AddressCase{"http://例え.jp/", "http://%E4%BE%8B%E3%81%88.jp/"},
        AddressCase{"検索", "%E6%A4%9C%E7%B4%A2"}));

}  // namespace
