// Each platform owner gives its resource back exactly when it should, observed
// from outside: a closed handle has no information, a closed key cannot be
// queried, a freed library leaves the process, a deleted GDI object has no
// type, a destroyed icon has no icon information, a released window DC cannot
// be released again, and a COM object sees its last Release.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>

#include "platform/com_ptr.h"
#include "platform/gdi_handles.h"
#include "platform/kernel_handles.h"
#include "res/resource_ids.h"

namespace wexlar {
namespace {

bool handleIsOpen(HANDLE h) {
  DWORD flags = 0;
  return GetHandleInformation(h, &flags) != FALSE;
}

HANDLE newEvent() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }

TEST(PlatformOwners, KernelHandleClosesOnDestructionResetAndMoveAssignment) {
  HANDLE first = newEvent();
  { UniqueHandle owner(first); EXPECT_TRUE(handleIsOpen(first)); }
  EXPECT_FALSE(handleIsOpen(first));

  HANDLE a = newEvent();
  HANDLE b = newEvent();
  UniqueHandle owner(a);
  owner.reset(b);
  EXPECT_FALSE(handleIsOpen(a));
  EXPECT_TRUE(handleIsOpen(b));

  HANDLE c = newEvent();
  UniqueHandle other(c);
  owner = std::move(other);  // b goes, c stays with its new owner
  EXPECT_FALSE(handleIsOpen(b));
  EXPECT_TRUE(handleIsOpen(c));
  EXPECT_EQ(owner.get(), c);

  HANDLE kept = owner.release();
  EXPECT_TRUE(handleIsOpen(kept));
  CloseHandle(kept);
}

TEST(PlatformOwners, BothNullAndInvalidHandleValueMeanNone) {
  EXPECT_FALSE(UniqueHandle());
  EXPECT_FALSE(UniqueHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(UniqueFindHandle(INVALID_HANDLE_VALUE));
  // The pseudo-handle of the current process equals INVALID_HANDLE_VALUE; an
  // owner of "none" must leave it working.
  { UniqueHandle none(INVALID_HANDLE_VALUE); }
  EXPECT_NE(GetProcessId(GetCurrentProcess()), 0u);
}

// A key under a fresh subkey of HKCU that the test makes and deletes.
class RegistryOwner : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = "Software\\WexlarPlatformTest" + std::to_string(GetCurrentProcessId());
  }
  void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, path_.c_str()); }

  HKEY createKey() const {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    return key;
  }
  static bool keyIsOpen(HKEY key) {
    DWORD subkeys = 0;
    return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  }

  std::string path_;
};

TEST_F(RegistryOwner, KeyClosesOnDestructionResetAndMoveAssignment) {
  HKEY first = createKey();
  { UniqueRegKey owner(first); EXPECT_TRUE(keyIsOpen(first)); }
  EXPECT_FALSE(keyIsOpen(first));

  UniqueRegKey owner;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, owner.receive()), ERROR_SUCCESS);
  HKEY opened = owner.get();
  EXPECT_TRUE(keyIsOpen(opened));
  UniqueRegKey other(createKey());
  HKEY second = other.get();
  owner = std::move(other);
  EXPECT_FALSE(keyIsOpen(opened));
  EXPECT_TRUE(keyIsOpen(second));
  owner.reset();
  EXPECT_FALSE(keyIsOpen(second));
}

// msimg32 is a library no test program imports, so its reference count is
// the owner's alone.
constexpr const char* kSpareLibrary = "msimg32.dll";

bool libraryIsLoaded() {
  HMODULE module = nullptr;
  return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, kSpareLibrary, &module) != FALSE;
}

TEST(PlatformOwners, ModuleGivesBackItsOneReference) {
  ASSERT_FALSE(libraryIsLoaded());
  {
    UniqueModule outer(LoadLibraryA(kSpareLibrary));
    ASSERT_TRUE(outer);
    {
      UniqueModule inner(LoadLibraryA(kSpareLibrary));  // a second reference
      UniqueModule moved;
      moved = std::move(inner);
    }
    EXPECT_TRUE(libraryIsLoaded());  // the outer reference still holds it
    outer.reset();
    EXPECT_FALSE(libraryIsLoaded());
  }
  EXPECT_FALSE(libraryIsLoaded());
}

TEST(PlatformOwners, GdiObjectsAreDeletedOnce) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
  HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  HRGN region = CreateRectRgn(0, 0, 5, 5);
  ASSERT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  ASSERT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  ASSERT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
  {
    UniqueBrush ownedBrush(brush);
    UniqueFont ownedFont(font);
    UniqueRegion ownedRegion(region);
    UniqueBitmap ownedBitmap;
    ownedBitmap = UniqueBitmap(bitmap);  // move-assigned into an empty owner: nothing freed yet
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    UniquePen ownedPen(pen);
    ownedPen.reset();
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  }
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(GetObjectType(font), 0u);
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  EXPECT_EQ(GetObjectType(region), 0u);
}

TEST(PlatformOwners, MemoryDcIsDeleted) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  ASSERT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_MEMDC));
  UniqueMemoryDc owner(first);
  owner = UniqueMemoryDc(second);
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_EQ(GetObjectType(second), static_cast<DWORD>(OBJ_MEMDC));
  owner.reset();
  EXPECT_EQ(GetObjectType(second), 0u);
}

bool iconExists(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return false;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return true;
}

TEST(PlatformOwners, IconLoadedUnsharedIsDestroyed) {
  const HINSTANCE self = GetModuleHandleA(nullptr);
  auto load = [self] {
    return static_cast<HICON>(LoadImageA(self, MAKEINTRESOURCEA(IDI_MAIN), IMAGE_ICON, 16, 16, 0));
  };
  HICON first = load();
  HICON second = load();
  ASSERT_TRUE(first && second);
  ASSERT_NE(first, second);  // unshared loads are separate icons
  {
    UniqueIcon owner(first);
    owner = UniqueIcon(second);
    EXPECT_FALSE(iconExists(first));
    EXPECT_TRUE(iconExists(second));
  }
  EXPECT_FALSE(iconExists(second));
}

TEST(PlatformOwners, MenuIsDestroyedWithItsSubmenus) {
  HMENU first = CreatePopupMenu();
  HMENU second = CreatePopupMenu();
  HMENU submenu = CreatePopupMenu();
  ASSERT_TRUE(first && second && submenu);
  ASSERT_TRUE(AppendMenuA(second, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), "More"));
  {
    UniqueMenu owner(first);
    owner = UniqueMenu(second);
    EXPECT_FALSE(IsMenu(first));
    EXPECT_TRUE(IsMenu(second));
  }
  EXPECT_FALSE(IsMenu(second));
  EXPECT_FALSE(IsMenu(submenu));
}

TEST(PlatformOwners, WindowDcIsReleasedToItsWindow) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  HDC dc = nullptr;
  {
    WindowDc owner(window);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner.window(), window);
    dc = owner.get();
    WindowDc moved;
    moved = std::move(owner);
    EXPECT_FALSE(owner);  // NOLINT(bugprone-use-after-move): a moved-from owner holds none
    EXPECT_GT(GetDeviceCaps(moved.get(), BITSPIXEL), 0);
  }
  // Released already: the window's DC cannot be released a second time.
  EXPECT_EQ(ReleaseDC(window, dc), 0);
  DestroyWindow(window);
}

// A COM object that counts its references.
class CountedObject : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  ULONG references = 1;
};

TEST(PlatformOwners, ComPointerReleasesItsReferenceOnce) {
  CountedObject a, b;
  {
    ComPtr<IUnknown> owner(&a);
    EXPECT_EQ(owner->AddRef(), 2u);  // member access reaches the object
    owner->Release();
    ComPtr<IUnknown> other(&b);
    owner = std::move(other);
    EXPECT_EQ(a.references, 0u);
    EXPECT_EQ(b.references, 1u);
  }
  EXPECT_EQ(a.references, 0u);
  EXPECT_EQ(b.references, 0u);
}

TEST(PlatformOwners, CoTaskMemoryIsFreed) {
  // Freed memory is watched through a spy on the task allocator.
  // Static: a spy the allocator cannot let go of must outlive the test.
  static struct FreeSpy : IMallocSpy {
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
      if (iid == IID_IUnknown || iid == IID_IMallocSpy) {
        *out = this;
        return S_OK;
      }
      *out = nullptr;
      return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T size) override { return size; }
    STDMETHODIMP_(void*) PostAlloc(void* p) override { return p; }
    STDMETHODIMP_(void*) PreFree(void* p, BOOL) override {
      if (p == watched) ++frees;
      return p;
    }
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void* p, SIZE_T size, void** out, BOOL) override {
      *out = p;
      return size;
    }
    STDMETHODIMP_(void*) PostRealloc(void* p, BOOL) override { return p; }
    STDMETHODIMP_(void*) PreGetSize(void* p, BOOL) override { return p; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T size, BOOL) override { return size; }
    STDMETHODIMP_(void*) PreDidAlloc(void* p, BOOL) override { return p; }
    STDMETHODIMP_(int) PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}
    void* watched = nullptr;
    int frees = 0;
  } spy;
  spy.frees = 0;
  if (FAILED(CoRegisterMallocSpy(&spy))) GTEST_SKIP() << "no allocator spy on this system";
  void* memory = CoTaskMemAlloc(32);
  spy.watched = memory;
  {
    UniqueCoTaskMemory<void> owner(memory);
    UniqueCoTaskMemory<void> moved(std::move(owner));
    EXPECT_EQ(spy.frees, 0);
  }
  EXPECT_EQ(spy.frees, 1);
  CoRevokeMallocSpy();
}

}  // namespace
}  // namespace wexlar
