#pragma once

#include <QtGlobal>

// Time limits, sizes and fixed names shared by the engine. Tests may shorten the time limits here.
namespace Limits {
// A header request, a file transfer and the update download each wait this long for an answer.
inline int ResponseWaitMs = 60000;
// The first retry of a download waits this long; each further one twice as long as the one before.
inline int RetryFirstDelayMs = 1000;
// A preview stops reading after this long.
inline int PreviewReadMs = 15000;
// A page fetch or body transfer with no bytes for this long has failed.
inline int IdleTimeoutMs = 60000;
// A browser's helper that has not answered the address request by then does not answer.
inline int DdeReplyWaitMs = 5000;
// A transfer that moves fewer than SlowTransferMinBytes within this long has failed, as a silent one
// has: no server can hold a run for ever by trickling.
inline int SlowTransferWindowMs = 60000;
inline constexpr qint64 SlowTransferMinBytes = 1024;
// A page larger than this is not a page worth scanning.
inline constexpr qint64 PageCapBytes = qint64(32) * 1024 * 1024;
// The most of a file body handed to its writer at once: the blocks the network delivers, whole.
inline constexpr int ChunkSize = 512 * 1024;
// A probe reads and drops a body this small so the connection can serve the next probe.
inline constexpr qint64 ProbeDrainMaxBytes = 256 * 1024;
inline constexpr int MaxRedirects = 10;
// How long a yielding loop may run before it lets window events through.
inline constexpr int YieldIntervalMs = 5;
} // namespace Limits

// Transfer states reported through StateChanged.
namespace TransferState {
inline constexpr int Error = 11;
inline constexpr int ResponseCompleted = 12;
} // namespace TransferState

namespace Product {
inline constexpr char Name[] = "Vantrel";
// The application name under which every setting is stored.
inline constexpr char SettingsApp[] = "Vantrel2";
inline constexpr int VersionMajor = VANTREL_VERSION_MAJOR;
inline constexpr int VersionMinor = VANTREL_VERSION_MINOR;
inline constexpr int VersionRevision = VANTREL_VERSION_PATCH;
// The site exchange's server and the product site with the update files, unless settings
// ExchangeBase and UpdateSite name others.
inline constexpr char ExchangeBase[] = "https://exchange.example.com/";
inline constexpr char UpdateSite[] = "https://www.example.com";
} // namespace Product
