/*
 * Turns socket addresses into text, and text into the key that clients are counted by. An
 * IPv4-mapped peer comes out as IPv4, which ClientKey then keeps whole.
 */
#include "server_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace exchange {

std::string PeerAddress(const sockaddr_storage &address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr))
            inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
        else
            inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    }
    // An address of any other family gives an empty string.
    return text;
}

std::string ClientKey(const std::string &address)
{
    in6_addr v6{};
    // Text that does not parse as IPv6, such as an IPv4 address, is its own key.
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    // Zeroes the low eight bytes: "2001:db8:1:2:aaaa::1" becomes "2001:db8:1:2::/64".
    std::memset(&v6.s6_addr[8], 0, 8);
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

} // namespace exchange
