#pragma once
// Fixed arrays with the program's inclusive bounds, and run-time resized arrays.
// A subscript outside the bounds raises the "subscript out of range" error instead of
// touching memory, so a handler can report it like any other run-time error.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

[[noreturn]] void RaiseSubscriptOutOfRange();

template <class T, std::size_t N>
struct CheckedArray : std::array<T, N> {
  using Base = std::array<T, N>;
  template <class I>
  T& operator[](I i) {
    if (static_cast<std::size_t>(i) >= N) [[unlikely]]
      RaiseSubscriptOutOfRange();
    return Base::operator[](static_cast<std::size_t>(i));
  }
  template <class I>
  const T& operator[](I i) const {
    if (static_cast<std::size_t>(i) >= N) [[unlikely]]
      RaiseSubscriptOutOfRange();
    return Base::operator[](static_cast<std::size_t>(i));
  }
};

// Bounds 0..Hi inclusive, as the declarations give them: Arr<double, 13> holds 14 elements.
template <class T, int Hi>
using Arr = CheckedArray<T, static_cast<std::size_t>(Hi) + 1>;
template <class T, int Hi1, int Hi2>
using Arr2 = Arr<Arr<T, Hi2>, Hi1>;
template <class T, int Hi1, int Hi2, int Hi3>
using Arr3 = Arr<Arr2<T, Hi2, Hi3>, Hi1>;

template <class T>
struct Vec : std::vector<T> {
  using Base = std::vector<T>;
  using Base::Base;
  template <class I>
  T& operator[](I i) {
    if (static_cast<std::size_t>(i) >= Base::size()) [[unlikely]]
      RaiseSubscriptOutOfRange();
    return Base::operator[](static_cast<std::size_t>(i));
  }
  template <class I>
  const T& operator[](I i) const {
    if (static_cast<std::size_t>(i) >= Base::size()) [[unlikely]]
      RaiseSubscriptOutOfRange();
    return Base::operator[](static_cast<std::size_t>(i));
  }
};

// Two-dimensional array resized at run time, element (i, k) with bounds 0..rows-1, 0..cols-1.
template <class T>
class Vec2 {
 public:
  Vec2() = default;
  Vec2(std::size_t rows, std::size_t cols) { Resize(rows, cols); }
  void Resize(std::size_t rows, std::size_t cols) {
    rows_ = rows;
    cols_ = cols;
    data_.assign(rows * cols, T{});
  }
  std::size_t Rows() const { return rows_; }
  std::size_t Cols() const { return cols_; }
  template <class I, class K>
  T& operator()(I i, K k) {
    if (static_cast<std::size_t>(i) >= rows_ || static_cast<std::size_t>(k) >= cols_) [[unlikely]]
      RaiseSubscriptOutOfRange();
    return data_[static_cast<std::size_t>(i) * cols_ + static_cast<std::size_t>(k)];
  }
  template <class I, class K>
  const T& operator()(I i, K k) const {
    if (static_cast<std::size_t>(i) >= rows_ || static_cast<std::size_t>(k) >= cols_) [[unlikely]]
      RaiseSubscriptOutOfRange();
    return data_[static_cast<std::size_t>(i) * cols_ + static_cast<std::size_t>(k)];
  }
  bool operator==(const Vec2&) const = default;
  // Row after row.
  const T* Data() const { return data_.data(); }

 private:
  std::size_t rows_ = 0, cols_ = 0;
  std::vector<T> data_;
};

// A Vec2 whose rows can also be rolled in, in constant time: RollIn(row) moves every row i to
// i + 1, dropping the last, and makes `row` row 0. Row i lies at row (First() + i) mod Rows()
// of the storage. Each content has its own version: every change that may alter it (a resize,
// a roll, any access through a non-const array, a mere read too) gives the array a number no
// array had before, and a copy keeps it with the content; so two arrays of one version hold
// the same, and what was read at one version may be kept for as long as the array keeps it.
// A reader that keeps what it read reads through a const reference, or its reads throw it away.
template <class T>
class RollingVec2 {
 public:
  RollingVec2() = default;
  void Resize(std::size_t rows, std::size_t cols) {
    data_.Resize(rows, cols);
    first_ = 0;
    Changed();
  }
  std::size_t Rows() const { return data_.Rows(); }
  std::size_t Cols() const { return data_.Cols(); }
  template <class I, class K>
  T& operator()(I i, K k) {
    Changed();
    return data_(StorageRow(i), k);
  }
  template <class I, class K>
  const T& operator()(I i, K k) const {
    return data_(StorageRow(i), k);
  }
  // `row` holds Cols() values; an array of no rows stays so.
  void RollIn(const T* row) {
    if (Rows() == 0) return;
    first_ = (first_ == 0 ? Rows() : first_) - 1;
    for (std::size_t k = 0; k < Cols(); ++k) data_(first_, k) = row[k];
    const std::uint64_t before = version_;
    Changed();
    rolledFrom_ = before;
  }
  std::size_t First() const { return first_; }
  const T* Storage() const { return data_.Data(); }
  std::uint64_t Version() const { return version_; }
  // The version before the last change, where that change was a roll; else 0.
  std::uint64_t RolledFrom() const { return rolledFrom_; }

 private:
  // Where row i lies (a row outside the array, where none does).
  template <class I>
  std::size_t StorageRow(I i) const {
    const std::size_t r = static_cast<std::size_t>(i);
    if (r >= Rows()) return r;
    return first_ + r >= Rows() ? first_ + r - Rows() : first_ + r;
  }
  void Changed() {
    static std::uint64_t versions = 0;
    version_ = ++versions;
    rolledFrom_ = 0;
  }
  Vec2<T> data_;
  std::size_t first_ = 0;
  std::uint64_t version_ = 0, rolledFrom_ = 0;
};

}  // namespace orv
