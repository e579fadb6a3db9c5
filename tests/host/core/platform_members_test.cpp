/*
 * Runs the platform functions against fake firmware and compares what they leave behind in
 * variables, registers, protocols and the variable cache. A typical test plants variables or
 * installs a fake protocol, calls one function, and then reads the stored result. State that the
 * code under test shares, such as the cache and the pending boot flow, is global, so table-driven
 * tests set it up again for each row. The boot mode tests also depend on order: records are added
 * first, then values planted, and only then is the cache loaded.
 */
#include <algorithm>
#include <map>

#include "core/platform/board_members.h"
#include "core/platform/board_setup.h"
#include "core/platform/boot_mode.h"
#include "core/platform/boot_platform.h"
#include "core/platform/engine_members.h"
#include "core/platform/legacy_region.h"
#include "core/platform/post_key.h"
#include "core/platform/processor.h"
#include "core/platform/secure_boot_keys.h"
#include "core/platform/signature_lists.h"
#include "core/post/post_state.h"
#include "core/variables/variable_cache.h"
#include "forms/model/setup_data.h"
#include "runtime/record_variable.h"
#include "runtime/text.h"
#include "tests/host/core/power_on_fixture.h"
#include "tests/host/support/hardware.h"
#include "tests/host/support/storage.h"
#include "uefi/board/ata_devices.h"
#include "uefi/board/chipset_registers.h"
#include "uefi/board/platform_services.h"
#include "uefi/hash.h"
#include "uefi/pci_io.h"

namespace qx {
namespace {

constexpr EFI_GUID kCertSha256 = "C1C41626-504C-4092-ACA9-41F936934328"_guid;
constexpr EFI_GUID kCertSha1 = "826CA512-CF10-4AC9-B187-BE01496631BD"_guid;
constexpr EFI_GUID kImageSecurityDatabase = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"_guid;
constexpr VariableId kSecureVarPresent{u"SecureVarPresent",
                                       "7B59104A-C00D-4158-87FF-F04D6396A915"_guid};

// A signature list of `count` signatures, each `signatureSize` bytes of `fill`.
Bytes SignatureList(const EFI_GUID& type, uint32_t signatureSize, size_t count, uint8_t fill = 0,
                    uint32_t listSize = 0) {
  // A given `listSize` replaces the computed size in the header and in the data, and `count` then
  // has no effect. This makes lists whose size does not fit their signatures.
  const uint32_t size =
      listSize ? listSize : uint32_t(sizeof(EFI_SIGNATURE_LIST) + signatureSize * count);
  const EFI_SIGNATURE_LIST header{type, size, 0, signatureSize};
  Bytes list = CopyOf(BytesOf(header));
  list.resize(size, fill);
  return list;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(SignatureLists, AreCountedOrRefused) {
  // The list header takes 28 bytes. The part signature case has 76 - 28 = 48 bytes for signatures
  // of 40, so one whole signature and 8 bytes of another count as 2. Ten stray bytes are too few
  // for another header and do not spoil the count.
  const struct {
    const char* name;
    Bytes value;
    EFI_STATUS status;
    size_t count;
  } kCases[] = {
      {"empty", {}, EFI_SECURITY_VIOLATION, 0},
      {"three hashes", SignatureList(kCertSha256, 48, 3), EFI_SUCCESS, 3},
      {"a part signature counts", SignatureList(kCertSha256, 40, 0, 0, 76), EFI_SUCCESS, 2},
      {"refused type", SignatureList(kCertSha1, 48, 1), EFI_SECURITY_VIOLATION, 0},
      {"stray bytes", Joined({SignatureList(kCertSha256, 48, 2), Bytes(10)}), EFI_SUCCESS, 2},
      {"two lists",
       Joined({SignatureList(kCertSha256, 48, 2), SignatureList(EFI_CERT_X509_GUID, 100, 1)}),
       EFI_SUCCESS, 3},
      {"too small", SignatureList(kCertSha256, 16, 1), EFI_SECURITY_VIOLATION, 0},
      {"signature size 0", SignatureList(kCertSha256, 0, 0, 0, 60), EFI_SECURITY_VIOLATION, 0},
      {"too large", SignatureList(kCertSha256, 48, 0, 0, kLargestKeyVariable + 1),
       EFI_SECURITY_VIOLATION, 0},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.name);
    // 99 is a marker that shows whether the function wrote the count.
    size_t count = 99;
    const uint8_t none = 0;
    EXPECT_EQ(CountSignatureListEntries(row.value.empty() ? &none : row.value.data(),
                                        row.value.size(), &count),
              row.status);
    // An empty value sets the count to 0 although it is refused. Refused lists that have content
    // leave the count alone.
    EXPECT_EQ(count, row.status == EFI_SUCCESS || row.value.empty() ? row.count : 99u);
  }
  EXPECT_EQ(CountSignatureListEntries(nullptr, 0, nullptr), EFI_SECURITY_VIOLATION);
}

// A hash protocol that knows the digest of one certificate, and counts what it is asked.
struct FakeHash {
  static inline Bytes knownCertificate;
  static inline size_t calls = 0;

  static EFI_STATUS EFIAPI Hash(const EFI_HASH_PROTOCOL*, const EFI_GUID*, BOOLEAN,
                                const uint8_t* message, uint64_t size, EFI_HASH_OUTPUT* output) {
    ++calls;
    // Other certificates get a digest of zeros and still EFI_SUCCESS, so only the known one can
    // match the digest in the settings.
    std::fill_n(*output->Sha256Hash, kSha256DigestSize, uint8_t{0});
    if (Bytes(message, message + size) == knownCertificate) {
      // The digest that the board's settings name.
      const uint8_t digest[] = {0x28, 0x2e, 0x81, 0x30, 0xb7, 0x07, 0x0f, 0x10, 0x7a, 0xae, 0xcc,
                                0x25, 0xd3, 0x99, 0x2c, 0xa4, 0x44, 0x02, 0x70, 0x86, 0x0b, 0x09,
                                0x08, 0x87, 0x92, 0xa5, 0x07, 0x5f, 0xab, 0x0d, 0x13, 0xf8};
      std::ranges::copy(digest, *output->Sha256Hash);
    }
    return EFI_SUCCESS;
  }
};

TEST(SecureBootKeys, AreComparedWithTheirDefaults) {
  // The firmware keeps a pointer to the interface and nothing here uninstalls it, so it must
  // outlive the test body.
  static EFI_HASH_PROTOCOL hash{nullptr, FakeHash::Hash};
  InstallProtocol(hash);
  // A signature starts with its 16-byte owner, and only the 60 bytes behind it are hashed. The
  // test key matches because those bytes equal this certificate.
  FakeHash::knownCertificate = Bytes(60, 0x7E);
  const Bytes testKey = Joined({SignatureList(EFI_CERT_X509_GUID, 16 + 60, 1, 0x7E)});
  const Bytes someKey = SignatureList(EFI_CERT_X509_GUID, 16 + 60, 1, 0x11);
  const Bytes hashes = SignatureList(kCertSha256, 48, 2, 0x22);

  fake::Plant({u"KEK", EFI_GLOBAL_VARIABLE}, someKey);
  fake::Plant({u"KEKDefault", EFI_GLOBAL_VARIABLE}, someKey);
  // db starts with the same bytes as its default and then goes on with one more list, which gives
  // it a state of its own, 3, apart from the 2 of an exact match.
  fake::Plant({u"db", kImageSecurityDatabase}, Joined({hashes, someKey}));
  fake::Plant({u"dbDefault", EFI_GLOBAL_VARIABLE}, hashes);
  fake::Plant({u"PK", EFI_GLOBAL_VARIABLE}, testKey);
  fake::Plant({u"dbx", kImageSecurityDatabase}, hashes);
  // A default longer than the value is never compared beyond the value's end.
  fake::Plant({u"dbxDefault", EFI_GLOBAL_VARIABLE}, Joined({hashes, hashes}));

  EXPECT_NE(ClassifySecureBootVariables(), EFI_SECURITY_VIOLATION);
  // dbx, dbt, dbr, db, KEK, PK.
  EXPECT_EQ(fake::Stored(kSecureVarPresent), (Bytes{1, 0, 0, 3, 2, 4}));
}

TEST(SecureBootKeys, AMalformedKeyWritesNothing) {
  static EFI_HASH_PROTOCOL hash{nullptr, FakeHash::Hash};
  InstallProtocol(hash);
  // A refused list type stops the whole classification. A signature that merely cannot be hashed
  // does not: the state is still written, only without a hash call.
  const struct {
    const char* name;
    Bytes pk;
    bool refused;
    size_t hashCalls;
  } kCases[] = {
      {"refused type", SignatureList(kCertSha1, 20, 1), true, 0},
      // Signatures no longer than their owner, or longer than their list, are not hashed.
      {"owner only", SignatureList(EFI_CERT_X509_GUID, 16, 4), false, 0},
      {"past its list", SignatureList(EFI_CERT_X509_GUID, 500, 0, 0, 100), false, 0},
      {"a certificate", SignatureList(EFI_CERT_X509_GUID, 100, 1), false, 1},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.name);
    // The state written for an earlier row would otherwise look like the result of this one.
    DeleteVariable(kSecureVarPresent);
    fake::Plant({u"PK", EFI_GLOBAL_VARIABLE}, row.pk);
    FakeHash::calls = 0;
    // Without a form browser the state reaches no form, and that is no refusal.
    const bool refused = ClassifySecureBootVariables() == EFI_SECURITY_VIOLATION;
    EXPECT_EQ(refused, row.refused);
    EXPECT_EQ(fake::Stored(kSecureVarPresent).empty(), row.refused);
    EXPECT_EQ(FakeHash::calls, row.hashCalls);
  }
}

struct FakePci {
  // Must stay the first member, because Location casts the protocol pointer back to the whole
  // struct.
  EFI_PCI_IO_PROTOCOL protocol{};
  size_t device = 0;
  size_t function = 0;

  static EFI_STATUS EFIAPI Location(EFI_PCI_IO_PROTOCOL* self, size_t* segment, size_t* bus,
                                    size_t* device, size_t* function) {
    const auto& pci = *reinterpret_cast<FakePci*>(self);
    *segment = 0;
    *bus = 3;
    *device = pci.device;
    *function = pci.function;
    return EFI_SUCCESS;
  }
};

TEST(Processor, StorageControllersAreToldByTheirClass) {
  // The first two rows have the same class and identifier and differ only in the device number, so
  // the location decides there. The third row sits at the location of the first but has another
  // class and identifier, and does count as storage.
  const struct {
    size_t device;
    size_t function;
    uint16_t kind;
    uint32_t identifier;
    bool storage;
  } kCases[] = {
      {0, 1, 0x0106, 0x43B51022, false}, {1, 1, 0x0106, 0x43B51022, true},
      {0, 1, 0x0108, 0x12345678, true},  {2, 0, 0x0108, 0, true},
      {2, 0, 0x0200, 0, false},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(testing::Message() << row.device << "." << row.function);
    auto& pci = fake::Permanent<FakePci>();
    pci.protocol.GetLocation = FakePci::Location;
    pci.device = row.device;
    pci.function = row.function;
    const PCI_DEVICE_PATH node{{}, uint8_t(row.function), uint8_t(row.device)};
    DevicePath path;
    // AppendNode gets the type and subtype separately, so the 4 header bytes of the node are left
    // out of its data.
    path.AppendNode(HARDWARE_DEVICE_PATH, HW_PCI_DP, BytesOf(node).subspan(4));
    path.AppendNode(HARDWARE_DEVICE_PATH, HW_PCI_DP, BytesOf(node).subspan(4));
    EFI_HANDLE handle = fake::NewHandle(path);
    InstallProtocol(handle, pci.protocol);

    // Bus 3 matches what Location reports. Device 1, function 1 lies at 0x300000 + 0x8000 + 0x1000
    // = 0x309000 from the start of the window.
    const uint64_t base =
        kPciExpressWindow + (3u << 20) + (row.device << 15) + (row.function << 12);
    // The word at 0x0A has the subclass in its low byte and the class in its high byte: 0x0106 is
    // a SATA controller, 0x0108 is NVMe and 0x0200 is a network card.
    hardware::WriteMmio(base + 0x0A, row.kind, hardware::Width::Word);
    hardware::WriteMmio(base, row.identifier);
    EXPECT_EQ(IsSataOrNvmeController(path.Get()), row.storage);
    // Some rows share a location, such as the first and the third. A handle left installed could
    // answer for a later row.
    UninstallProtocol(handle, pci.protocol);
  }
}

std::vector<std::pair<ATA_DEVICE_RECORD*, ATA_COMMAND_BLOCK>> gAtaCommands;

EFI_STATUS EFIAPI SendAtaCommand(ATA_DEVICE_RECORD* device, ATA_COMMAND_BLOCK* command) {
  // The command block is copied, since the caller's block need not exist any more when the test
  // looks at it.
  gAtaCommands.emplace_back(device, *command);
  return EFI_SUCCESS;
}

TEST(EngineMembers, OnlySecuredSataDrivesLoseTheirSettingsPreservation) {
  // Each row after the first changes one word and must lose the command: no valid SATA
  // capabilities, no support for settings preservation, a locked drive, and a drive without
  // security enabled.
  const struct {
    uint16_t capabilities;
    uint16_t features;
    uint16_t security;
    bool commanded;
  } kCases[] = {
      {0x0100, 1 << 6, 0b010, true},  {0xFFFF, 1 << 6, 0b010, false}, {0x0100, 0, 0b010, false},
      {0x0100, 1 << 6, 0b110, false}, {0x0100, 1 << 6, 0b000, false},
  };
  static ATA_DEVICE_LIST_PROTOCOL list{};
  list.SendCommand = SendAtaCommand;
  // The vector gets its full size before the records are linked, because growing it later would
  // move them and break the Next pointers.
  std::vector<ATA_DEVICE_RECORD> devices(std::size(kCases));
  for (size_t i = 0; i < devices.size(); ++i) {
    devices[i].Identify[76] = kCases[i].capabilities;
    devices[i].Identify[78] = kCases[i].features;
    devices[i].Identify[128] = kCases[i].security;
    devices[i].Next = i + 1 < devices.size() ? &devices[i + 1] : nullptr;
  }
  list.First = devices.data();
  InstallProtocol(list);

  DisableAtaSettingsPreservation();
  ASSERT_EQ(gAtaCommands.size(), 1u);
  const auto& [device, command] = gAtaCommands[0];
  EXPECT_EQ(device, &devices[0]);
  // SET FEATURES with 0x90 turns a SATA feature off, and the sector count names which one; 6 is
  // software settings preservation.
  EXPECT_EQ(command.Command, 0xEF);
  EXPECT_EQ(command.Features, 0x90);
  EXPECT_EQ(command.SectorCount, 6);
}

TEST(EngineMembers, ThePostKeyProtocolReportsRequests) {
  // The 9s show that both outputs are cleared even when nothing is pending and EFI_NOT_READY comes
  // back.
  uint8_t setup = 9;
  uint32_t flow = 9;
  EXPECT_EQ(PostKeyPollAndReport(&setup, &flow), EFI_NOT_READY);
  EXPECT_EQ(setup, 0);
  EXPECT_EQ(flow, 0u);
  gPendingBootFlow = BootFlow::BootMenu;
  EXPECT_EQ(PostKeyPollAndReport(&setup, &flow), EFI_SUCCESS);
  EXPECT_EQ(flow, uint32_t(BootFlow::BootMenu));
}

TEST(BoardMembers, ExtendedCmosAndTheLegacyRegionAreLeftAsFound) {
  auto& registers = fake::Registers();
  static std::map<uint8_t, uint8_t> cmos{{0x84, 0xFF}, {0x85, 0x02}};
  // Models the index and data ports of the extended CMOS. Writing an index to 0x72 puts that cell
  // into 0x73, and writing to 0x73 stores into the cell selected last.
  registers.onPortWrite = [&](uint16_t port, uint32_t value) {
    if (port == 0x72) registers.ports[0x73] = cmos[uint8_t(value)];
    if (port == 0x73) cmos[uint8_t(registers.ports[0x72])] = uint8_t(value);
  };
  ClearCmosResetBit();
  // 0xFF becomes 0xFD, so only bit 1 is cleared. Cell 0x85 has the same bit set and must keep it.
  EXPECT_EQ(cmos[0x84], 0xFD);
  EXPECT_EQ(cmos[0x85], 0x02);

  // 0x26C to 0x26F are the fixed MTRRs for 0xE0000 to 0xFFFFF. Their different values make a
  // mix-up between registers show after the restore.
  registers.msrs = {{0xC0010010, 0x1}, {0x26C, 0xA}, {0x26D, 0xB}, {0x26E, 0xC}, {0x26F, 0xD}};
  SetLegacyRegionDramReadWrite(true);
  // Each byte describes 4 KiB, and 0x18 in it sends both reads and writes to DRAM.
  EXPECT_EQ(registers.msrs[0x26E], 0x1818181818181818u);
  EXPECT_EQ(registers.msrs[0x26C], 0x1818181818181818u);
  // Whatever the switch does with this register in between, it must read 1 again once the call
  // returns.
  EXPECT_EQ(registers.msrs[0xC0010010], 0x1u);
  // Passing false puts back the values found by the call with true, so the two calls belong
  // together in this order.
  SetLegacyRegionDramReadWrite(false);
  EXPECT_EQ(registers.msrs,
            (std::map<uint32_t, uint64_t>{
                {0xC0010010, 0x1}, {0x26C, 0xA}, {0x26D, 0xB}, {0x26E, 0xC}, {0x26F, 0xD}}));
}

TEST(BoardMembers, AResetRequestEndsTheBoot) {
  static RESET_REQUEST_PROTOCOL request{0, EfiResetWarm};
  InstallProtocol(request);
  ResetOnRequest();  // Nobody asked.
  request.Requested = 1;
  // The fake firmware throws in place of resetting, so the line behind the call runs only if no
  // reset happened.
  try {
    ResetOnRequest();
    ADD_FAILURE() << "no reset";
  } catch (const fake::Reset& reset) {
    EXPECT_EQ(reset.type, EfiResetWarm);
  }
  // A real reset does not return, so the request has to be withdrawn before it. Left set, it could
  // ask for a reset again.
  EXPECT_EQ(request.Requested, 0);
}

TEST(BoardMembers, SavesAreCounted) {
  constexpr VariableId kCount{u"SetUpdateCountVar", "81C76078-BFDE-4368-9790-570914C01A65"_guid};
  EXPECT_EQ(SetUpdateCount(), EFI_SUCCESS);
  EXPECT_EQ(SetUpdateCount(), EFI_SUCCESS);
  // The count is stored as four bytes, lowest first, and two saves starting from no variable give
  // 2.
  EXPECT_EQ(fake::Stored(kCount), (Bytes{2, 0, 0, 0}));
}

TEST(BoardMembers, TheBootManagerStartsFromTheFolderThatTheRecordNames) {
  // The protocol functions are plain pointers and their lambdas cannot capture, so the folder
  // reaches them through a static.
  static std::u16string folder;
  static WINDOWS_BOOT_SUPPORT_PROTOCOL support{.MayStart = []() EFIAPI -> BOOLEAN { return true; },
                                               .GetBootRecord =
                                                   [](WINDOWS_BOOT_RECORD* record) EFIAPI {
                                                     record->FromDisk = 1;
                                                     // A name that fills the field has no
                                                     // terminator.
                                                     std::ranges::copy(folder, record->Directory);
                                                     return EFI_SUCCESS;
                                                   }};
  InstallProtocol(support);
  std::vector<std::u16string> started;
  // Records the file path of each image that is loaded and returns an entry point that just
  // succeeds, so nothing real is started.
  fake::gImageLoader = [&](const DevicePath& path, ByteView) -> Result<fake::ImageEntry> {
    started.push_back(TextFromBytes(path.FindNode(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP)->Data()));
    return fake::ImageEntry([](EFI_HANDLE) { return EFI_SUCCESS; });
  };
  // This name takes up the whole Directory field, so the reader has to stop at the field's size
  // and not look for a terminator.
  const std::u16string fullField(std::size(WINDOWS_BOOT_RECORD{}.Directory), u'M');
  fake::Drive& disk = fake::AddSataDrive();
  // Both folders exist on the drive in both rounds, so only the name in the record can decide
  // which file is started.
  for (const std::u16string& name : {std::u16string(u"Microsoft"), fullField}) {
    disk.files[u"\\EFI\\" + name + u"\\Boot\\bootmgfw.efi"] = Bytes{1};
  }

  for (const std::u16string& name : {std::u16string(u"Microsoft"), fullField}) {
    folder = name;
    started.clear();
    EXPECT_EQ(StartWindowsBootManagerFromDisk(), EFI_SUCCESS);
    EXPECT_EQ(started, std::vector<std::u16string>{u"EFI\\" + name + u"\\Boot\\bootmgfw.efi"});
  }
}

// Registers the two variables these tests work with, the setup data first. That order fixes their
// places in the cache: CachedSetup reads entry 0, and the tests below find SecureBootSetup at
// entry 1.
class BootModes : public testing::Test {
 protected:
  BootModes() {
    for (const VariableId& id : {kVariableOf<SETUP_DATA>, kSecureBootSetup}) {
      SETUP_VARIABLE variable{id.guid, id.name, kStoredRuntimeVariable};
      variable.efiVarStore = true;
      AddVariableRecord(variable);
    }
  }

  static constexpr VariableId kSecureBootSetup{u"SecureBootSetup",
                                               "7B59104A-C00D-4158-87FF-F04D6396A915"_guid};
  static constexpr VariableId kDefaultBootOrder{u"DefaultBootOrder",
                                                "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid};

  static SETUP_DATA CachedSetup() { return RecordFrom<SETUP_DATA>(CacheEntry(gVariableCache, 0)); }
};

TEST_F(BootModes, FollowSecureBootAndAForcedCompatibilityModule) {
  // Automatic gives UefiOnly only with secure boot on and no forced module. The default boot order
  // is deleted when Automatic moves from UefiOnly to Compatible. It stays when the mode was
  // Compatible already, and also in the last row, where an explicit UefiOnly wins over the forced
  // module.
  const struct {
    BootMode chosen;
    uint8_t secureBoot;
    bool forceCsm;
    BootMode atStart;
    BootMode result;
    bool defaultsDeleted;
  } kCases[] = {
      {BootMode::Automatic, 1, false, BootMode::UefiOnly, BootMode::UefiOnly, false},
      {BootMode::Automatic, 0, false, BootMode::UefiOnly, BootMode::Compatible, true},
      {BootMode::Automatic, 1, true, BootMode::UefiOnly, BootMode::Compatible, true},
      {BootMode::Automatic, 1, true, BootMode::Compatible, BootMode::Compatible, false},
      {BootMode::UefiOnly, 0, true, BootMode::Compatible, BootMode::UefiOnly, false},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(testing::Message() << int(row.chosen) << int(row.secureBoot) << row.forceCsm);
    fake::Plant(kVariableOf<SETUP_DATA>,
                BytesOf(SETUP_DATA{.chosenBootMode = row.chosen, .bootMode = row.atStart}));
    fake::Plant(kSecureBootSetup, Bytes{row.secureBoot});
    fake::Plant(kDefaultBootOrder, Bytes{1, 0});
    if (row.forceCsm) {
      fake::Plant({u"ForceCsmEnable", kSetupVariableGuid}, Bytes{1});
    } else {
      // The variable planted for an earlier row would still force the module here.
      DeleteVariable({u"ForceCsmEnable", kSetupVariableGuid});
    }
    // The cache has to be loaded after planting, or it would hold the values of the row before.
    InitializeVariableCache();
    ASSERT_EQ(ForceCsmWithoutVga(), EFI_SUCCESS);
    EFI_HANDLE handle = nullptr;
    // The interface is null because the GUID alone is the signal. The handle starts as null in
    // each round, so a new one is made, and the mode must be settled once this call returns.
    gBS->InstallProtocolInterface(&handle, &kBootModeReadyGuid, EFI_NATIVE_INTERFACE, nullptr);

    EXPECT_EQ(CachedSetup().bootMode, row.result);
    if (row.chosen == BootMode::Automatic) {
      // Both policies are expected in all Automatic rows, whether the mode ends as UefiOnly or
      // Compatible.
      EXPECT_EQ(CachedSetup().launchPolicies.network, LaunchPolicy::Automatic);
      EXPECT_EQ(CachedSetup().launchPolicies.video, LaunchPolicy::UefiOnly);
    }
    EXPECT_EQ(fake::Stored(kDefaultBootOrder).empty(), row.defaultsDeleted);
  }
}

TEST_F(BootModes, BoardModulesFindCachedVariablesByNameAndGuid) {
  fake::Plant(kSecureBootSetup, Bytes{1, 2, 3});
  InitializeVariableCache();
  void* buffer = nullptr;
  size_t size = 0;
  ASSERT_EQ(BoardFindCachedVariable(kSecureBootSetup.name, &kSecureBootSetup.guid, &buffer, &size),
            EFI_SUCCESS);
  // The caller gets the cache's own bytes and not a copy, so a write through this pointer changes
  // the cached value.
  EXPECT_EQ(buffer, CacheEntry(gVariableCache, 1).data());
  EXPECT_EQ(size, 3u);
  // Name and GUID must both match, and the name is compared with its case.
  EXPECT_EQ(BoardFindCachedVariable(kSecureBootSetup.name, &kSetupVariableGuid, &buffer, &size),
            EFI_NOT_FOUND);
  EXPECT_EQ(BoardFindCachedVariable(u"securebootsetup", &kSecureBootSetup.guid, &buffer, &size),
            EFI_NOT_FOUND);
}

// A board module may keep what it was given; the arrays outlive later calls, even once the cache
// has more variables.
TEST_F(BootModes, BoardModulesMayKeepTheViewOfTheCache) {
  // The layout in which a board module reads an entry of the view: a pointer followed by a 64-bit
  // size.
  struct CacheEntryView {
    void* buffer;
    uint64_t size;
  };
  const auto entries = [](const BOARD_VARIABLE_CACHE_VIEW& view, size_t count) {
    const auto* first = static_cast<const CacheEntryView*>(view.Cache);
    std::vector<std::pair<void*, uint64_t>> all;
    for (size_t i = 0; i < count; ++i) all.emplace_back(first[i].buffer, first[i].size);
    return all;
  };
  const auto count = [](const BOARD_VARIABLE_CACHE_VIEW& view) {
    // The table starts with its number of variables, in four bytes.
    return RecordFrom<uint32_t>(ByteView(static_cast<const uint8_t*>(view.VariableTable), 4));
  };
  EXPECT_EQ(BoardGetVariableCache(nullptr), EFI_INVALID_PARAMETER);
  fake::Plant(kSecureBootSetup, Bytes{1, 2, 3});
  InitializeVariableCache();
  BOARD_VARIABLE_CACHE_VIEW kept{};
  ASSERT_EQ(BoardGetVariableCache(&kept), EFI_SUCCESS);
  ASSERT_EQ(count(kept), 2u);

  BOARD_VARIABLE_CACHE_VIEW again{};
  // Growing the value from 3 to 64 bytes may move it. The next call has to refresh the arrays in
  // place, so that the view taken earlier shows the new address and size too.
  CacheEntry(gVariableCache, 1).resize(64);
  ASSERT_EQ(BoardGetVariableCache(&again), EFI_SUCCESS);
  EXPECT_EQ(again.Cache, kept.Cache);
  EXPECT_EQ(again.VariableTable, kept.VariableTable);
  const std::pair<void*, uint64_t> moved(CacheEntry(gVariableCache, 1).data(), 64);
  EXPECT_EQ(entries(kept, 2)[1], moved);

  // A third variable does not fit the arrays already handed out, so the new view has a count of 3
  // while the kept one still says 2.
  AddVariableRecord({.guid = kSecureBootSetup.guid, .name = u"Third"});
  BOARD_VARIABLE_CACHE_VIEW grown{};
  ASSERT_EQ(BoardGetVariableCache(&grown), EFI_SUCCESS);
  EXPECT_EQ(count(grown), 3u);
  EXPECT_EQ(count(kept), 2u);
  // The old array must still agree with the new one on the first two entries, or a module that
  // kept it would follow outdated pointers.
  EXPECT_EQ(entries(kept, 2), entries(grown, 2));
}

}  // namespace
}  // namespace qx
