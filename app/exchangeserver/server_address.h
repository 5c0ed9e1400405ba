#pragma once

#include <string>

struct sockaddr_storage;

namespace exchange {

// A peer's address as text: "192.0.2.1", "2001:db8::1"; an IPv4 address in IPv6 form as IPv4.
std::string PeerAddress(const sockaddr_storage &address);

// The client an address counts as for the limits: an IPv4 address itself, an IPv6 address by its
// /64 network ("2001:db8:1:2::/64"), since one host commonly holds a whole /64.
std::string ClientKey(const std::string &address);

} // namespace exchange
