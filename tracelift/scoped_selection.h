// Owners for the editor's allocations: a selection set, freed with acedSSFree,
// and a result-buffer chain, released with acutRelRb.
#pragma once
#include "acedads.h"
#include "acutads.h"

class ScopedSelectionSet {
 public:
  explicit ScopedSelectionSet(const ads_name ss) : mName{ss[0], ss[1]} {}
  ~ScopedSelectionSet() { acedSSFree(mName); }
  ScopedSelectionSet(const ScopedSelectionSet&) = delete;
  ScopedSelectionSet& operator=(const ScopedSelectionSet&) = delete;

 private:
  ads_name mName;
};

class ScopedResbuf {
 public:
  explicit ScopedResbuf(resbuf* chain = nullptr) : mChain(chain) {}
  ~ScopedResbuf() { reset(); }
  ScopedResbuf(const ScopedResbuf&) = delete;
  ScopedResbuf& operator=(const ScopedResbuf&) = delete;

  resbuf* get() const { return mChain; }
  // Releases the chain now.
  void reset() {
    if (mChain) {
      resbuf* chain = mChain;
      mChain = nullptr;
      acutRelRb(chain);
    }
  }

 private:
  resbuf* mChain;
};
