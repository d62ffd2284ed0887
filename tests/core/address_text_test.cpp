#include "mirunea/address_text.h"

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

// A dotted name, localhost in any case, an IPv4 address and a bracketed IPv6 address count as
// hosts. A single plain word needs a port to count: "intranet:8080" is here, bare "intranet" in
// the other table. Non-ASCII letters are accepted in host and path and stay unencoded.
INSTANTIATE_TEST_SUITE_P(HostLikeGetsHttp, AddressToLoad,
                         testing::Values(AddressCase{"example.com", "http://example.com"},
                                         AddressCase{"www.example.com/a/b?q=1#f",
                                                     "http://www.example.com/a/b?q=1#f"},
                                         AddressCase{"localhost:8080/p", "http://localhost:8080/p"},
                                         AddressCase{"LocalHost", "http://LocalHost"},
                                         AddressCase{"127.0.0.1:8080/p", "http://127.0.0.1:8080/p"},
                                         AddressCase{"[::1]:8080/", "http://[::1]:8080/"},
                                         AddressCase{"intranet:8080", "http://intranet:8080"},
                                         AddressCase{"例え.jp/パス", "http://例え.jp/パス"},
                                         AddressCase{"my-host.example?x", "http://my-host.example?x"}));

// A scheme already there, in either case, stops the prefix, and so does a blank anywhere, a user
// part before "@", an empty label, a final dot, an empty or six-digit port, an unclosed bracket or
// an underscore in the host.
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

}  // namespace
