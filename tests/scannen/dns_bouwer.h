/*
 * Appends DNS records to one growing byte buffer behind a 12-byte header. Each record is an owner
 * name, a fixed part with type and data length, and the data, and raises the count that klaar
 * writes into a copy. The looping variants write straight into the buffer, because a pointer to
 * itself needs its final offset in the message.
 */
#pragma once
// Builds DNS messages for the mDNS tests: answers with any records, broken
// ones included (pointer loops, short data).

#include <cstdint>
#include <string>
#include <vector>

#include "scannen/ipv4.h"

class DnsBouwer {
 public:
  DnsBouwer() : b_(12, 0) {}

  void ptr(const std::string& eigenaar, const std::string& doel) { record(eigenaar, 12, naam(doel)); }
  void srv(const std::string& eigenaar, std::uint16_t poort, const std::string& doel) {
    // Priority and weight stay zero; the port follows high byte first, so 8080 becomes 0x1F, 0x90.
    std::vector<std::uint8_t> d = {0, 0, 0, 0, static_cast<std::uint8_t>(poort >> 8),
                                   static_cast<std::uint8_t>(poort)};
    auto n = naam(doel);
    d.insert(d.end(), n.begin(), n.end());
    record(eigenaar, 33, d);
  }
  void txt(const std::string& eigenaar, const std::vector<std::string>& teksten) {
    std::vector<std::uint8_t> d;
    for (const auto& t : teksten) {
      // One length byte per string, so a text may hold at most 255 bytes.
      d.push_back(static_cast<std::uint8_t>(t.size()));
      d.insert(d.end(), t.begin(), t.end());
    }
    record(eigenaar, 16, d);
  }
  void a(const std::string& eigenaar, Ipv4 adres) { record(eigenaar, 1, {adres.begin(), adres.end()}); }
  // The data goes in unchecked with its true length, which lets a test give a type too few bytes.
  void record(const std::string& eigenaar, std::uint16_t soort, const std::vector<std::uint8_t>& data) {
    auto n = naam(eigenaar);
    b_.insert(b_.end(), n.begin(), n.end());
    kop(soort, data.size());
    b_.insert(b_.end(), data.begin(), data.end());
    ++records_;
  }
  // A PTR record whose data is a pointer to itself.
  void ptr_lus(const std::string& eigenaar) {
    auto n = naam(eigenaar);
    b_.insert(b_.end(), n.begin(), n.end());
    kop(12, 2);
    wijzer_naar_zich_zelf();
    ++records_;
  }
  // An SRV record whose target is a pointer to itself.
  void srv_lus(const std::string& eigenaar, std::uint16_t poort) {
    auto n = naam(eigenaar);
    b_.insert(b_.end(), n.begin(), n.end());
    // Six fixed bytes plus the two of the pointer.
    kop(33, 8);
    b_.insert(b_.end(), {0, 0, 0, 0, static_cast<std::uint8_t>(poort >> 8), static_cast<std::uint8_t>(poort)});
    wijzer_naar_zich_zelf();
    ++records_;
  }
  // A record whose owner name is a pointer to itself.
  void eigenaar_lus() {
    wijzer_naar_zich_zelf();
    kop(1, 4);
    b_.insert(b_.end(), {10, 0, 0, 1});
    ++records_;
  }
  // The message with its answer count.
  std::vector<std::uint8_t> klaar() const {
    // Working on a copy leaves the builder usable for more records afterwards.
    auto b = b_;
    b[6] = static_cast<std::uint8_t>(records_ >> 8);
    b[7] = static_cast<std::uint8_t>(records_);
    return b;
  }

  // "a.local" becomes 1 'a' 5 "local" 0, and empty text just the closing 0. Labels must stay under
  // 64 bytes, since higher length bytes have the top bits that mark pointers.
  static std::vector<std::uint8_t> naam(const std::string& tekst) {
    std::vector<std::uint8_t> n;
    std::size_t begin = 0;
    while (begin < tekst.size()) {
      std::size_t punt = tekst.find('.', begin);
      if (punt == std::string::npos) punt = tekst.size();
      n.push_back(static_cast<std::uint8_t>(punt - begin));
      n.insert(n.end(), tekst.begin() + static_cast<std::ptrdiff_t>(begin),
               tekst.begin() + static_cast<std::ptrdiff_t>(punt));
      begin = punt + 1;
    }
    n.push_back(0);
    return n;
  }

 private:
  void kop(std::uint16_t soort, std::size_t lengte) {
    // Type, class IN, a TTL of 120 seconds and the data length, all big-endian.
    b_.insert(b_.end(), {static_cast<std::uint8_t>(soort >> 8), static_cast<std::uint8_t>(soort), 0, 1, 0, 0, 0, 120,
                         static_cast<std::uint8_t>(lengte >> 8), static_cast<std::uint8_t>(lengte)});
  }
  void wijzer_naar_zich_zelf() {
    // Taken before the first push, so the pointer names its own first byte: at offset 300 it is
    // 0xC1, 0x2C.
    const std::size_t hier = b_.size();
    b_.push_back(static_cast<std::uint8_t>(0xC0 | (hier >> 8)));
    b_.push_back(static_cast<std::uint8_t>(hier));
  }
  std::vector<std::uint8_t> b_;
  std::uint16_t records_ = 0;
};
