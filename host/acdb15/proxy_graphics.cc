#include "acdb15/proxy_graphics.h"

#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "acdb15/database_data.h"
#include "acdb15/entity_tape.h"
#include "acdb15/entity_types.h"
#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/symbol_tables.h"
#include "acdb15/text_buffer.h"
#include "acrx15/fault.h"
#include "dbproxy.h"

namespace hostdb {
namespace {

constexpr char kTapeForm = 'T';
constexpr char kKeptForm = 'K';
constexpr uint8_t kNoSpelling = 0xFF;  // the entry's fields were not kept: saved canonical

// The keys of graphics entries by number, so that an entity keeps the fields its
// entry had in a byte each. Only keys that a class reads get here: a small set.
class KeyNumbers {
 public:
  // kNoSpelling when the table is full.
  uint8_t number(std::string_view key) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mNumbers.find(std::string(key));
    if (found != mNumbers.end()) return found->second;
    if (mKeys.size() >= kNoSpelling) return kNoSpelling;
    uint8_t n = static_cast<uint8_t>(mKeys.size());
    mKeys.emplace_back(key);
    mNumbers.emplace(mKeys.back(), n);
    return n;
  }
  std::string key(uint8_t n) {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKeys[n];
  }

 private:
  std::mutex mMutex;
  std::vector<std::string> mKeys;
  std::unordered_map<std::string, uint8_t> mNumbers;
};

KeyNumbers& sharedKeyNumbers() {
  static KeyNumbers* k = new KeyNumbers;
  return *k;
}

// The numbers this thread has used, looked up without the lock: a few keys, each
// in a slot of its own by its length and its first and last letters.
struct KnownKey {
  std::string key;
  uint8_t number = kNoSpelling;
};
typedef std::array<KnownKey, 64> KnownKeys;
KnownKeys& knownKeys() {
  static thread_local KnownKeys known;
  return known;
}
uint8_t keyNumber(KnownKeys& known, std::string_view key) {
  size_t slot = key.empty() ? 0
                            : (key.size() * 7 + static_cast<unsigned char>(key[0]) +
                               static_cast<unsigned char>(key.back()) * 3) & 63;
  KnownKey& k = known[slot];
  if (k.number != kNoSpelling && k.key == key) return k.number;
  uint8_t n = sharedKeyNumbers().number(key);
  if (n != kNoSpelling) {
    k.key.assign(key.data(), key.size());
    k.number = n;
  }
  return n;
}

// Lends the file's reader to the graphics entity being made, and keeps the names
// it leaves for later: the reader checks them at the end of the file (with their
// places); the graphics look them up then.
class NameCapture : public FileReadHooks {
 public:
  NameCapture() : mOuter(FileReadScope::current()), mScope(this) {}
  std::string placeOf(uint64_t offset) override { return mOuter ? mOuter->placeOf(offset) : ""; }
  bool deferName(const AcDbObject*, Field kind, const std::string& name,
                 uint64_t offset) override {
    if (!mOuter || !mOuter->deferName(nullptr, kind, name, offset)) return false;
    names.push_back({kind, name});
    return true;
  }
  struct Deferred {
    Field kind;
    std::string name;
  };
  std::vector<Deferred> names;

 private:
  FileReadHooks* mOuter;
  FileReadScope mScope;
};

template <class T>
void append(TextBuffer* out, T value) {
  std::memcpy(out->extend(sizeof value), &value, sizeof value);
}

template <class T>
T take(const char** at) {
  T value;
  std::memcpy(&value, *at, sizeof value);
  *at += sizeof value;
  return value;
}

// Puts entity e, made from entry, on the tape: its form, its type, the fields its
// entry had (as key numbers) and its items behind their length.
void tapeEntity(TextBuffer* tape, KnownKeys& known, AcDbEntity* e, int type,
                const hjson::Node& entry, std::vector<uint32_t>* idPlaces) {
  tape->push_back(kTapeForm);
  tape->push_back(static_cast<char>(type));
  size_t countAt = tape->size();
  tape->push_back(0);
  uint8_t count = 0;
  for (const hjson::Node& member : entry.members()) {
    if (!member.used()) continue;  // an unknown field, which the reader reports
    uint8_t n = keyNumber(known, member.key());
    if (n == kNoSpelling || count == kNoSpelling - 1) {
      count = kNoSpelling;
      break;
    }
    tape->push_back(static_cast<char>(n));
    ++count;
  }
  if (count == kNoSpelling) tape->truncate(countAt + 1);
  *tape->at(countAt) = static_cast<char>(count);
  size_t lengthAt = tape->size();
  append(tape, uint32_t(0));
  TapeFiler out(tape, idPlaces);
  e->dwgOutFields(&out);
  uint32_t length = static_cast<uint32_t>(tape->size() - lengthAt - sizeof(uint32_t));
  std::memcpy(tape->at(lengthAt), &length, sizeof length);
}

// The type of a graphics entry whose reading touches nothing but the entity made:
// a line, circle or arc of the host's own classes, without extended data (which
// the object's extras hold); else -1. Its "type" is marked used, as making it does.
int detachedType(const hjson::Node& entry) {
  if (!entry.isObject()) return -1;
  const hjson::Node* type = entry.find("type");
  if (!type || !type->isString()) return -1;
  std::string_view name = type->asString();
  if (name != "line" && name != "circle" && name != "arc") return -1;
  if (entry.peek("xdata")) return -1;
  return hostEntityTypeIndex(name);
}

AcDbObjectId tableOf(AcDbDatabase* db, Field kind) {
  AcDbDatabaseData* d = db->data();
  return kind == Field::kLayer ? d->layerTable : kind == Field::kLinetype ? d->linetypeTable
                                                                          : d->blockTable;
}

}  // namespace

ProxyGraphics::Rare& ProxyGraphics::rare() {
  if (!mRare) mRare = std::make_unique<Rare>();
  return *mRare;
}

ProxyGraphics::ProxyGraphics() = default;
ProxyGraphics::~ProxyGraphics() = default;
ProxyGraphics::ProxyGraphics(ProxyGraphics&&) noexcept = default;
ProxyGraphics& ProxyGraphics::operator=(ProxyGraphics&&) noexcept = default;

bool ProxyGraphics::read(DrawingFiler* df, const hjson::Node& list, const AcDbObject* owner) {
  *this = ProxyGraphics();
  // Built in a buffer kept from proxy to proxy, then copied at its size; taken
  // for the time of the read, as a proxy among the graphics reads its own.
  static thread_local std::unique_ptr<TextBuffer> buffer;
  std::unique_ptr<TextBuffer> taken = std::move(buffer);
  if (!taken) taken = std::make_unique<TextBuffer>();
  TextBuffer& tape = *taken;
  tape.clear();
  struct GiveBack {
    std::unique_ptr<TextBuffer>& taken;
    ~GiveBack() { buffer = std::move(taken); }
  } giveBack{taken};
  KnownKeys& known = knownKeys();
  FileReadHooks* hooks = FileReadScope::current();  // the file's reader, if any
  if (hooks)
    if (const PremadeGraphics* pre = hooks->premadeGraphics(list))
      if (adopt(df->database(), *pre)) return true;
  // One capture for the whole list: the names each entity leaves are those the
  // capture gained while it was made.
  NameCapture capture;
  for (const hjson::Node& entry : list.items()) {
    std::string error;
    size_t namesBefore = capture.names.size();
    AcDbEntity* e = makeEntity(df->database(), entry, &error);
    if (!e) {
      df->failWith(error);
      return false;
    }
    int type = entityTypeIndex(e);
    if (type < 0 || type > 255 || AcDbProxyEntity::cast(e)) {
      // A proxy among the graphics keeps data that only its entry holds: kept as read.
      std::vector<hjson::Value>& kept = rare().kept;
      tape.push_back(kKeptForm);
      append(&tape, static_cast<uint32_t>(kept.size()));
      kept.push_back(entry.toValue());
    } else {
      {
        hostfault::HoldOff hostWork;  // the host's own filing, no module's call
        tapeEntity(&tape, known, e, type, entry, nullptr);
      }
      for (size_t k = namesBefore; k < capture.names.size(); ++k) {
        NameCapture::Deferred& n = capture.names[k];
        rare().names.push_back({mCount, n.kind, AcDbObjectId::kNull, std::move(n.name)});
      }
    }
    destroyNow(e);
    ++mCount;
  }
  mSize = static_cast<uint32_t>(tape.size());
  if (mSize) {
    mTape.reset(new char[mSize]);
    std::memcpy(mTape.get(), tape.data(), mSize);
  }
  if (names() && !names()->empty() && owner && stubOf(owner) && hooks)
    hooks->resolveGraphicsLater(owner);
  return true;
}

bool ProxyGraphics::premake(const hjson::Node& list, PremadeGraphics* out) {
  out->clear();
  // A fault counts the calls of the making: those stay the reader's, in its order.
  if (hostfault::anyGiven() || !list.isArray() || !list.hasPlace()) return false;
  KnownKeys& known = knownKeys();
  DetachedMaking apart;
  for (const hjson::Node& entry : list.items()) {
    int type = detachedType(entry);
    if (type < 0) return false;
    std::unique_ptr<AcDbEntity> e(entityMakerAt(type)());
    DrawingFiler filer(&entry, e.get(), &out->names);
    if (e->dwgInFields(&filer) != Acad::eOk || !filer.error().empty()) return false;
    tapeEntity(&out->tape, known, e.get(), type, entry, &out->idPlaces);
    ++out->count;
  }
  out->place = list.place();
  return true;
}

bool ProxyGraphics::adopt(AcDbDatabase* db, const PremadeGraphics& pre) {
  // Each name looked up as reading the entity looks it up, before anything is taken.
  static thread_local std::vector<AcDbStub*> found;
  found.clear();
  for (const DetachedName& n : pre.names) {
    AcDbObjectId id = findRecord(tableOf(db, n.kind), n.name.c_str(), true);
    if (id.isNull()) return false;
    found.push_back(id.stub());
  }
  mCount = pre.count;
  mSize = static_cast<uint32_t>(pre.tape.size());
  if (mSize) {
    mTape.reset(new char[mSize]);
    std::memcpy(mTape.get(), pre.tape.data(), mSize);
  }
  // A stand-in is the number of its name plus one.
  for (uint32_t at : pre.idPlaces) {
    AcDbStub* standIn;
    std::memcpy(&standIn, mTape.get() + at, sizeof standIn);
    size_t k = reinterpret_cast<uintptr_t>(standIn) - 1;
    std::memcpy(mTape.get() + at, &found[k], sizeof found[k]);
  }
  return true;
}

void ProxyGraphics::resolveNames(AcDbDatabase* db) {
  if (!mRare) return;
  for (Name& n : mRare->names)
    if (n.id.isNull()) n.id = findRecord(tableOf(db, n.kind), n.name.c_str(), true);
}

AcDbEntity* ProxyGraphics::makeAt(AcDbDatabase* db, const char** at, uint32_t index) const {
  const char* p = *at;
  if (*p++ == kKeptForm) {
    uint32_t kept = take<uint32_t>(&p);
    *at = p;
    hjson::NodeTree tree;
    hjson::NodeTree::fromValue(mRare->kept[kept], &tree);
    std::string error;
    return makeEntity(db, tree.root(), &error);
  }
  int type = static_cast<unsigned char>(*p++);
  uint8_t count = static_cast<uint8_t>(*p++);
  if (count != kNoSpelling) p += count;
  uint32_t length = take<uint32_t>(&p);
  *at = p + length;
  AcDbEntity* e = entityMakerAt(type)();
  TapeFiler in(p, length);
  if (e->dwgInFields(&in) != Acad::eOk || in.position() != p + length) {
    destroyNow(e);
    return nullptr;
  }
  if (const std::vector<Name>* names = this->names())
    for (const Name& n : *names) {
      if (n.entity != index) continue;
      AcDbObjectId id = n.id.isNull() ? findRecord(tableOf(db, n.kind), n.name.c_str(), true) : n.id;
      if (id.isNull()) {
        destroyNow(e);
        return nullptr;
      }
      setNamedRecord(e, n.kind, id);
    }
  return e;
}

bool ProxyGraphics::make(AcDbDatabase* db, AcDbVoidPtrArray* out) const {
  const char* at = mTape.get();
  int first = out->length();
  for (uint32_t i = 0; i < mCount; ++i) {
    AcDbEntity* e = makeAt(db, &at, i);
    if (!e) {
      for (int k = first; k < out->length(); ++k) destroyNow(static_cast<AcDbEntity*>((*out)[k]));
      out->setLogicalLength(first);
      return false;
    }
    out->append(e);
  }
  return true;
}

bool ProxyGraphics::eachSaved(AcDbDatabase* db, const SavedVisitor& visit,
                              std::string* error) const {
  hostfault::HoldOff hostWork;  // the host's own making and filing
  static thread_local std::vector<std::string> keys;  // kept from proxy to proxy
  const char* at = mTape.get();
  for (uint32_t i = 0; i < mCount; ++i) {
    if (*at == kKeptForm) {
      const char* p = at + 1;
      const hjson::Value& kept = mRare->kept[take<uint32_t>(&p)];
      at = p;
      if (!visit(nullptr, &kept, nullptr, error)) return false;
      continue;
    }
    const char* spelling = at + 3;
    uint8_t count = static_cast<uint8_t>(at[2]);
    AcDbEntity* e = makeAt(db, &at, i);
    if (!e) {
      *error = "the graphics of a proxy could not be made";
      return false;
    }
    // The fields the entry had, in its order: the others hold the defaults that
    // their absence reads as.
    if (count != kNoSpelling) {
      keys.resize(count);
      for (uint8_t k = 0; k < count; ++k)
        keys[k] = sharedKeyNumbers().key(static_cast<uint8_t>(spelling[k]));
    }
    bool ok = visit(e, nullptr, count == kNoSpelling ? nullptr : &keys, error);
    destroyNow(e);
    if (!ok) return false;
  }
  return true;
}

bool ProxyGraphics::savedEntries(AcDbDatabase* db, hjson::Value* out, std::string* error) const {
  *out = hjson::Value::array();
  return eachSaved(
      db,
      [&](AcDbEntity* e, const hjson::Value* kept, const std::vector<std::string>* keys,
          std::string* why) {
        if (kept) {
          out->append(*kept);
          return true;
        }
        hjson::Value canonical = hjson::Value::object();
        canonical.set("type", hjson::Value::string(entityTypeNameAt(entityTypeIndex(e))));
        DrawingFiler filer(db, &canonical, e);
        e->dwgOutFields(&filer);
        if (!filer.error().empty()) {
          *why = filer.error();
          return false;
        }
        if (!keys) {
          out->append(std::move(canonical));
          return true;
        }
        hjson::Value entry = hjson::Value::object();
        for (const std::string& key : *keys)
          for (auto& member : canonical.members())
            if (member.first == key) {
              entry.set(key, std::move(member.second));
              break;
            }
        out->append(std::move(entry));
        return true;
      },
      error);
}

bool ProxyGraphics::file(DrawingFiler* df, std::string* error) const {
  if (!df->beginEntries("graphics", 8)) {
    hjson::Value graphics;
    if (!savedEntries(df->database(), &graphics, error)) return false;
    df->putValue("graphics", graphics);
    return true;
  }
  AcDbDatabase* db = df->database();
  bool ok = eachSaved(
      db,
      [&](AcDbEntity* e, const hjson::Value* kept, const std::vector<std::string>* keys,
          std::string* why) {
        if (kept) {
          df->putEntryValue(*kept);
          return true;
        }
        // Straight into the text, as savedEntries files it.
        df->beginEntryAsFiled();
        DrawingFiler filer(db, df->text(), e);
        fileField(&filer, "type");
        filer.writeString(entityTypeNameAt(entityTypeIndex(e)));
        e->dwgOutFields(&filer);
        if (!filer.error().empty()) {
          *why = filer.error();
          return false;
        }
        df->endEntryAsFiled(keys);
        return true;
      },
      error);
  if (!ok) return false;
  df->endEntries();
  return true;
}

}  // namespace hostdb
