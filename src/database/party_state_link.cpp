/*
 * Keeps one pointer to the installed link without owning it, so the link must outlive its use
 * here.
 */
#include "database/party_state_link.h"

#include <cstdio>
#include <cstdlib>

namespace {
PartyStateLink* installed = nullptr;
}  // namespace

PartyStateLink& GetPartyStateLink() {
  if (installed == nullptr) {
    std::fputs("party state link used before one was installed\n", stderr);
    std::abort();
  }
  return *installed;
}

void InstallPartyStateLink(PartyStateLink* link) { installed = link; }
