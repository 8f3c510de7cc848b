#include "platform/store/StoreJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files/FileError.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/store/DurableFile.h"

namespace ss {
namespace {

constexpr std::uint8_t kMagic[8] = {'S', 'S', 'J', 'R', 'N', 'L', 1, 0};

bool PWriteAll(int fd, const void* data, std::size_t size, off_t at) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::pwrite(fd, p, size, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool DataSync(int fd) {
#ifdef __EMSCRIPTEN__
  (void)fd;
  return true;
#else
  return ::fdatasync(fd) == 0;
#endif
}

// The header's magic and checksum hold.
bool HeaderChecks(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 20 || std::memcmp(bytes.data(), kMagic, 8) != 0) return false;
  std::uint32_t crc;
  std::memcpy(&crc, bytes.data() + 16, 4);
  return DurableFile::Crc32(bytes.data(), 16) == crc;
}

// The size of the record at `at` (header and payload) when it is whole, its checksum holds
// and, when `epoch` is given, it is of that epoch; else 0 (the end of the live records).
std::size_t CheckedRecord(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t recordHeader,
                          std::optional<std::uint64_t> epoch) {
  if (at + recordHeader > bytes.size()) return 0;
  const std::uint8_t* b = bytes.data() + at;
  std::uint32_t length, crc;
  std::uint64_t recordEpoch;
  std::memcpy(&length, b, 4);
  std::memcpy(&recordEpoch, b + 4, 8);
  std::memcpy(&crc, b + 12, 4);
  if ((epoch && recordEpoch != *epoch) || length > bytes.size() - at - recordHeader) return 0;
  std::uint32_t check = DurableFile::Crc32(b, 12);
  return DurableFile::Crc32(b + recordHeader, length, check) == crc ? recordHeader + length : 0;
}

// What a journal that failed its checks may have held beyond the store files, for the
// message that sets it aside.
std::string WhatIsLost(const std::vector<std::uint8_t>* bytes, std::size_t recordHeader) {
  const std::string unknown = "any updates it held that were not yet in the store files are lost";
  const std::string none = "it held no update that is not in the store files, so nothing is lost";
  constexpr std::size_t first = StoreJournal::kHeaderSize;
  if (!bytes || bytes->size() < first + recordHeader) return unknown;
  const std::uint8_t* b = bytes->data();
  if (HeaderChecks(*bytes)) {
    // The epoch is known: appends start at the first slot after every retirement, so the
    // live records are the run of that epoch from there.
    std::uint64_t live;
    std::memcpy(&live, b + 8, 8);
    int count = 0;
    for (std::size_t at = first, n; (n = CheckedRecord(*bytes, at, recordHeader, live)) != 0; at += n) ++count;
    if (count == 0) return none;
    return "the " + std::to_string(count) + (count == 1 ? " update" : " updates") +
           " it held that were not yet in the store files are lost";
  }
  // No epoch to go by. Retiring clears the first record's header, so zeros there mean
  // nothing was appended since; a record that checks out there was.
  if (std::all_of(b + first, b + first + recordHeader, [](std::uint8_t v) { return v == 0; })) return none;
  if (CheckedRecord(*bytes, first, recordHeader, std::nullopt)) {
    return "the updates it held that were not yet in the store files are lost";
  }
  return unknown;
}

}  // namespace

StoreJournal::~StoreJournal() {
  if (fd_ >= 0) ::close(fd_);
}

bool StoreJournal::WriteHeader(std::string* error) {
  // The header, and zeros over the first record's header: retired records then start with
  // a blank slot, so even a journal whose header is later damaged tells whether anything
  // was appended since (see WhatIsLost).
  std::uint8_t header[kHeaderSize + kRecordHeader] = {};
  std::memcpy(header, kMagic, 8);
  std::memcpy(header + 8, &epoch_, 8);
  std::uint32_t crc = DurableFile::Crc32(header, 16);
  std::memcpy(header + 16, &crc, 4);
  // 80 bytes inside the first sector: the device writes them whole or not at all.
  if (!PWriteAll(fd_, header, sizeof header, 0) || !DataSync(fd_)) {
    if (error) *error = FileError::Message("cannot write the header of", path_, errno);
    return false;
  }
  return true;
}

bool StoreJournal::Create(const std::string& path, std::string* error) {
  // Built beside and renamed into place, so a crash never leaves a half-made journal.
  std::vector<std::uint8_t> zeros(kCapacity, 0);
  epoch_ = 1;
  std::memcpy(zeros.data(), kMagic, 8);
  std::memcpy(zeros.data() + 8, &epoch_, 8);
  std::uint32_t crc = DurableFile::Crc32(zeros.data(), 16);
  std::memcpy(zeros.data() + 16, &crc, 4);
  if (!DurableFile::Write(path, zeros.data(), zeros.size(), false, error)) return false;
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) {
    if (error) *error = FileError::Message("cannot open", path, errno);
    return false;
  }
  offset_ = kHeaderSize;
  return true;
}

bool StoreJournal::SetAsideAndCreate(const std::string& path, const std::string& why,
                                     const std::vector<std::uint8_t>* bytes, std::string* error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::string aside = DurableFile::SetAside(path);
  if (aside.empty()) {
    if (error) *error = "journal " + path + " " + why + ", and it cannot be moved aside";
    return false;
  }
  Log::Error("save store: journal " + path + " " + why + "; set aside as " + aside + "; " +
             WhatIsLost(bytes, kRecordHeader));
  return Create(path, error);
}

bool StoreJournal::Open(const std::string& path, std::vector<std::string>& records, std::string* error) {
  records.clear();
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) {
    // Only a journal that is not there is made anew in silence; one that is there but
    // cannot be opened is damage, reported with its reason.
    if (errno == ENOENT) return Create(path, error);
    return SetAsideAndCreate(path, "cannot be opened (" + FileError::Describe(errno) + ")", nullptr, error);
  }
  int readError = 0;
  auto bytes = DurableFile::ReadAll(path, &readError);
  if (!bytes) return SetAsideAndCreate(path, "cannot be read (" + FileError::Describe(readError) + ")", nullptr, error);
  if (bytes->size() != kCapacity || !HeaderChecks(*bytes)) {
    return SetAsideAndCreate(path, bytes->size() == kCapacity ? "is damaged" : "is damaged (it has the wrong size)",
                             &*bytes, error);
  }
  std::memcpy(&epoch_, bytes->data() + 8, 8);
  std::size_t at = kHeaderSize;
  // Up to the first record that does not check out: a torn append was never acknowledged.
  while (std::size_t n = CheckedRecord(*bytes, at, kRecordHeader, epoch_)) {
    records.emplace_back(reinterpret_cast<const char*>(bytes->data() + at + kRecordHeader), n - kRecordHeader);
    at += n;
  }
  offset_ = at;
  return true;
}

bool StoreJournal::Append(const std::string& payload, std::string* error) {
  if (!Fits(payload.size())) {
    if (error) *error = "the journal is full";
    return false;
  }
  std::vector<std::uint8_t> record(kRecordHeader + payload.size());
  std::uint32_t length = static_cast<std::uint32_t>(payload.size());
  std::memcpy(record.data(), &length, 4);
  std::memcpy(record.data() + 4, &epoch_, 8);
  std::uint32_t crc = DurableFile::Crc32(record.data(), 12);
  crc = DurableFile::Crc32(payload.data(), payload.size(), crc);
  std::memcpy(record.data() + 12, &crc, 4);
  std::memcpy(record.data() + kRecordHeader, payload.data(), payload.size());
  if (!PWriteAll(fd_, record.data(), record.size(), static_cast<off_t>(offset_)) || !DataSync(fd_)) {
    if (error) *error = FileError::Message("cannot append to", path_, errno);
    return false;
  }
  offset_ += record.size();
  Files::RequestPersist();
  return true;
}

bool StoreJournal::Reset(std::string* error) {
  ++epoch_;
  if (!WriteHeader(error)) {
    --epoch_;  // the header on disk still names the old epoch, and so must the appends
    return false;
  }
  offset_ = kHeaderSize;
  return true;
}

}  // namespace ss
