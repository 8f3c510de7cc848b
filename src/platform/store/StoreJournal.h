#pragma once
// The save store's journal: an update is acknowledged once one record holding the new
// content of the changed store document (the plain keys or one container) has been
// appended and synced; the documents' own files are brought up to date later, in a batch
// ("compaction"). That makes an update one data sync instead of the two (file, then
// directory) that a rename costs, without making it grow with the number of containers.
//
// Layout of journal.bin: a fixed-size file, zero-filled and synced once when created, so
// appending never changes its size or block map and fdatasync flushes data only.
//   0   "SSJRNL" 0x01 0x00, u64 epoch, u32 CRC-32 of the 16 bytes before it
//   64  records: u32 payload length, u64 epoch, u32 CRC-32 of (length, epoch, payload), payload
// Only records of the header's epoch, read in order up to the first one that does not
// check out (a torn append), count. Reset() bumps the epoch once the documents are on disk,
// which retires every record at once, and zeroes the first record's header, so a journal
// holding no pending update has zeros at 64 even if its header is damaged later.
#include <cstdint>
#include <string>
#include <vector>

namespace ss {

class StoreJournal {
 public:
  static constexpr std::size_t kCapacity = 256u << 10;
  static constexpr std::size_t kHeaderSize = 64;

  StoreJournal() = default;
  ~StoreJournal();
  StoreJournal(const StoreJournal&) = delete;
  StoreJournal& operator=(const StoreJournal&) = delete;

  // Opens or creates the journal and returns the payloads of its live records, in order.
  // A journal that is damaged or cannot be opened or read (anything but "no such file") is
  // logged with the reason, set aside and replaced by a new one.
  // The caller holds the data directory's lock: two journals on one file would retire
  // each other's records.
  bool Open(const std::string& path, std::vector<std::string>& records, std::string* error);
  // Appends and syncs one record. False when it does not fit (compact, then retry) or the
  // write failed (`error` says which; full() tells the first case).
  bool Append(const std::string& payload, std::string* error);
  // Retires every record (the documents they describe are on disk now).
  bool Reset(std::string* error);

  bool isOpen() const { return fd_ >= 0; }
  bool empty() const { return offset_ == kHeaderSize; }
  bool Fits(std::size_t payloadSize) const { return offset_ + kRecordHeader + payloadSize <= kCapacity; }

 private:
  static constexpr std::size_t kRecordHeader = 4 + 8 + 4;
  bool Create(const std::string& path, std::string* error);
  // Logs why the journal at `path` cannot be used, moves it aside and makes a new one.
  // `bytes` is what could be read of it, to tell whether updates are lost.
  bool SetAsideAndCreate(const std::string& path, const std::string& why, const std::vector<std::uint8_t>* bytes,
                         std::string* error);
  bool WriteHeader(std::string* error);

  std::string path_;
  int fd_ = -1;
  std::uint64_t epoch_ = 1;
  std::size_t offset_ = kHeaderSize;
};

}  // namespace ss
