/*
 * Gives C++ code direct vtable access to Windows Runtime objects: a struct lays out an interface's
 * slots, and the IID constant after it is what QueryInterface or the activation call needs to
 * obtain a matching pointer. For a scan, an AQS filter leads through FindAllAsync to device ids,
 * and FromIdAsync turns an id into a scanner. Its source configurations are set before
 * ScanFilesToFolderAsync writes into a folder obtained by path, and the scan result then lists the
 * files, whose paths come through IStorageItem. Nothing is implemented and no state is held here;
 * correctness rests on slot order, parameter layout and matching IIDs.
 */
#pragma once
// The Windows Runtime interfaces of device enumeration, Windows' scanner
// class with its configurations and scan results, and the storage folder and
// file calls a scan needs, declared here as MinGW ships no headers for them. Slot order and
// IIDs follow the platform's metadata; the parameterised IIDs are those the
// platform derives from the type signatures written beside them.

#include "kern/winrt_win.h"

namespace winrt_abi {

// IIterator<String>
struct IIteratorHString : IInspectable {
  // A new iterator already stands on the first element, so a loop tests get_HasCurrent, reads
  // get_Current and then calls MoveNext; calling MoveNext first would skip an element. The HSTRING
  // handed out belongs to the caller, who must delete it.
  virtual HRESULT STDMETHODCALLTYPE get_Current(HSTRING* waarde) = 0;
  // boolean is one byte wide; a four-byte BOOL in its place would have three bytes left unwritten.
  virtual HRESULT STDMETHODCALLTYPE get_HasCurrent(boolean* ja) = 0;
  // Reports whether there is a current element after the step, so its answer can serve as the next
  // loop condition without asking get_HasCurrent again.
  virtual HRESULT STDMETHODCALLTYPE MoveNext(boolean* ja) = 0;
  // ruimte is the capacity of waarden in elements, and aantal receives how many were filled in,
  // which is fewer than ruimte when the sequence runs out.
  virtual HRESULT STDMETHODCALLTYPE GetMany(UINT32 ruimte, HSTRING* waarden, UINT32* aantal) = 0;
};
// pinterface({6a79e863-4300-459a-9966-cbb660963ee1};string)
inline constexpr GUID IID_IIterator_String = {0x8c304ebb, 0x6615, 0x50a4, {0x88, 0x29, 0x87, 0x9e, 0xcd, 0x44, 0x32, 0x36}};

// IIterable<String>
struct IIterableHString : IInspectable {
  // Hands out a separate iterator with its own reference for the caller to release, so two walks
  // over the same sequence do not disturb one another.
  virtual HRESULT STDMETHODCALLTYPE First(IIteratorHString** eerste) = 0;
};
// pinterface({faa585ea-6214-4217-afda-7f46de5869b3};string)
inline constexpr GUID IID_IIterable_String = {0xe2fcc7c1, 0x3bfc, 0x5a0b, {0xb2, 0xb0, 0x72, 0xe7, 0x69, 0xd1, 0xcb, 0x7e}};

// IMapView<String, Object>
struct IMapViewHStringObject : IInspectable {
  // A missing key comes back as a failed HRESULT (E_BOUNDS), not as a null value with success. The
  // value is a boxed object: query it for IPropertyValue to read a string or number from it.
  virtual HRESULT STDMETHODCALLTYPE Lookup(HSTRING sleutel, IInspectable** waarde) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Size(UINT32* aantal) = 0;
  virtual HRESULT STDMETHODCALLTYPE HasKey(HSTRING sleutel, boolean* ja) = 0;
  // Unused halves may come back null: a view too small to divide, or one that does not support
  // splitting, sets both to null.
  virtual HRESULT STDMETHODCALLTYPE Split(IMapViewHStringObject** eerste, IMapViewHStringObject** tweede) = 0;
};
// pinterface({e480ce40-a338-4ada-adcf-272272e48cb9};string;cinterface(IInspectable))
inline constexpr GUID IID_IMapView_String_Object = {0xbb78502a, 0xf79d, 0x54fa, {0x92, 0xc9, 0x90, 0xc5, 0x03, 0x9f, 0xdf, 0x7e}};

// Windows.Foundation.IPropertyValue {4BD682DD-7554-40E9-9A9B-82654EDE7E62}; the
// slots after GetStringArray are not called and not declared.
struct IPropertyValue : IInspectable {
  // Tells which getter below fits the boxed value; a getter for an unsuitable type returns a
  // failure instead of a value. Read it first when the type of a property is not certain.
  virtual HRESULT STDMETHODCALLTYPE get_Type(INT32* soort) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsNumericScalar(boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetUInt8(BYTE* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInt16(INT16* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetUInt16(UINT16* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInt32(INT32* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetUInt32(UINT32* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInt64(INT64* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetUInt64(UINT64* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSingle(FLOAT* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDouble(DOUBLE* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChar16(WCHAR* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBoolean(boolean* w) = 0;
  // Slot 19 counted from zero: IUnknown and IInspectable take 0 to 5, get_Type is 6, and twelve
  // more slots come before this one. Dropping an uncalled getter above would make this call land
  // on its neighbour. The string is the caller's to delete.
  virtual HRESULT STDMETHODCALLTYPE GetString(HSTRING* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetGuid(GUID* w) = 0;
  // The platform's DateTime is a struct around a single 64-bit count of 100-nanosecond ticks since
  // 1601, so an INT64 has the same layout. GetTimeSpan uses the same unit for a duration:
  // 10,000,000 is one second.
  virtual HRESULT STDMETHODCALLTYPE GetDateTime(INT64* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTimeSpan(INT64* w) = 0;
  // Writes two FLOATs, X and Y, so w must point to an array of at least two; the address of a
  // single FLOAT would be overrun. GetSize does the same with width and height.
  virtual HRESULT STDMETHODCALLTYPE GetPoint(FLOAT* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSize(FLOAT* w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRect(Rect* w) = 0;
  // The array getters allocate the block themselves: n receives the element count, w the block,
  // and the caller frees it with CoTaskMemFree.
  virtual HRESULT STDMETHODCALLTYPE GetUInt8Array(UINT32* n, BYTE** w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInt16Array(UINT32* n, INT16** w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetUInt16Array(UINT32* n, UINT16** w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInt32Array(UINT32* n, INT32** w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetUInt32Array(UINT32* n, UINT32** w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInt64Array(UINT32* n, INT64** w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetUInt64Array(UINT32* n, UINT64** w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSingleArray(UINT32* n, FLOAT** w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDoubleArray(UINT32* n, DOUBLE** w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChar16Array(UINT32* n, WCHAR** w) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBooleanArray(UINT32* n, boolean** w) = 0;
  // Freeing the block alone leaks the strings: the HSTRINGs in it are deleted one by one first,
  // then the block. Slots may be left off after this point because a shorter tail does not move
  // the earlier ones.
  virtual HRESULT STDMETHODCALLTYPE GetStringArray(UINT32* n, HSTRING** w) = 0;
};
// The first three groups of a GUID's text become integers and the last two are written byte by
// byte, so 9A9B-82654EDE7E62 turns into 0x9a, 0x9b, 0x82, 0x65 and so on.
inline constexpr GUID IID_IPropertyValue = {0x4bd682dd, 0x7554, 0x40e9, {0x9a, 0x9b, 0x82, 0x65, 0x4e, 0xde, 0x7e, 0x62}};

// Windows.Devices.Enumeration.IDeviceInformation {ABA0FB95-4398-489D-8E44-E6130927011F}
struct IDeviceInformation : IInspectable {
  // The id is what IImageScannerStatics::FromIdAsync takes to open a device; the name is meant for
  // display and does not identify one.
  virtual HRESULT STDMETHODCALLTYPE get_Id(HSTRING* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Name(HSTRING* naam) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsEnabled(boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsDefault(boolean* ja) = 0;
  // Typed as a bare IInspectable since its own interface is not declared here. The slot itself
  // must stay: without it, get_Properties would move from slot 11 to 10 and call this method.
  virtual HRESULT STDMETHODCALLTYPE get_EnclosureLocation(IInspectable** plaats) = 0;
  // Holds the additional properties requested in the FindAllAsync variants that take extra, keyed
  // by property name.
  virtual HRESULT STDMETHODCALLTYPE get_Properties(IMapViewHStringObject** eigenschappen) = 0;
  virtual HRESULT STDMETHODCALLTYPE Update(IInspectable* bijwerking) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetThumbnailAsync(IInspectable** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetGlyphThumbnailAsync(IInspectable** operatie) = 0;
};
inline constexpr GUID IID_IDeviceInformation = {0xaba0fb95, 0x4398, 0x489d, {0x8e, 0x44, 0xe6, 0x13, 0x09, 0x27, 0x01, 0x1f}};

// IDeviceInformationStatics {C17F100E-3A46-4A78-8013-769DC9B97390}; the
// watcher slots after these are not called and not declared.
struct IDeviceInformationStatics : IInspectable {
  // Overloads carry separate names here, so that their place in the vtable follows the order of
  // declaration and does not depend on how a compiler arranges virtual functions sharing one name.
  virtual HRESULT STDMETHODCALLTYPE CreateFromIdAsync(HSTRING id, IInspectable** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateFromIdAsyncAdditionalProperties(HSTRING id, IIterableHString* extra,
                                                                          IInspectable** operatie) = 0;
  // The FindAllAsync variants return at once with an operation; its result is a
  // DeviceInformationCollection, whose default interface is the vector view named by
  // IID_IVectorView_DeviceInformation.
  virtual HRESULT STDMETHODCALLTYPE FindAllAsync(IAsyncOperation** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAllAsyncDeviceClass(INT32 klasse, IAsyncOperation** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAllAsyncAqsFilter(HSTRING filter, IAsyncOperation** operatie) = 0;
  // extra is an iterable of property names, to be supplied as a COM object implementing
  // IIterableHString. The names ask for more properties per device and do not narrow the search;
  // filter does that.
  virtual HRESULT STDMETHODCALLTYPE FindAllAsyncAqsFilterAndAdditionalProperties(HSTRING filter, IIterableHString* extra,
                                                                                 IAsyncOperation** operatie) = 0;
};
inline constexpr GUID IID_IDeviceInformationStatics = {0xc17f100e, 0x3a46, 0x4a78, {0x80, 0x13, 0x76, 0x9d, 0xc9, 0xb9, 0x73, 0x90}};

// IDeviceInformationStatics2 {493B4F34-A84F-45FD-9167-15D1CB1BD1F9}
struct IDeviceInformationStatics2 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE GetAqsFilterFromDeviceClass(INT32 klasse, HSTRING* filter) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateFromIdAsyncWithKindAndAdditionalProperties(HSTRING id, IIterableHString* extra,
                                                                                     INT32 soort,
                                                                                     IInspectable** operatie) = 0;
  // Differs from the FindAllAsync variants of the first statics interface by soort, which selects
  // the kind of object searched, such as DeviceInformationKind_AssociationEndpointService. It sits
  // on another interface of the same activation factory, so reach it with
  // IID_IDeviceInformationStatics2.
  virtual HRESULT STDMETHODCALLTYPE FindAllAsyncWithKindAqsFilterAndAdditionalProperties(HSTRING filter,
                                                                                         IIterableHString* extra,
                                                                                         INT32 soort,
                                                                                         IAsyncOperation** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateWatcherWithKindAqsFilterAndAdditionalProperties(HSTRING filter,
                                                                                          IIterableHString* extra,
                                                                                          INT32 soort,
                                                                                          IInspectable** kijker) = 0;
};
inline constexpr GUID IID_IDeviceInformationStatics2 = {0x493b4f34, 0xa84f, 0x45fd, {0x91, 0x67, 0x15, 0xd1, 0xcb, 0x1b, 0xd1, 0xf9}};
inline constexpr INT32 DeviceInformationKind_AssociationEndpointService = 7;

// pinterface({bbe1fa4c-b0e3-4583-baef-1f1b2e483e56};
//   rc(Windows.Devices.Enumeration.DeviceInformation;{aba0fb95-4398-489d-8e44-e6130927011f}))
inline constexpr GUID IID_IVectorView_DeviceInformation = {0xe170688f, 0x3495, 0x5bf6, {0xaa, 0xb5, 0x9c, 0xac, 0x17, 0xe0, 0xf1, 0x0f}};
// pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};
//   rc(Windows.Devices.Enumeration.DeviceInformationCollection;
//   pinterface({bbe1fa4c-b0e3-4583-baef-1f1b2e483e56};
//   rc(Windows.Devices.Enumeration.DeviceInformation;{aba0fb95-4398-489d-8e44-e6130927011f}))))
inline constexpr GUID IID_IAsyncOperation_DeviceInformationCollection = {0x45180254, 0x082e, 0x5274, {0xb2, 0xe7, 0xac, 0x05, 0x17, 0xf4, 0x4d, 0x07}};

// Windows.Devices.Scanners.IImageScannerStatics {BC57E70E-D804-4477-9FB5-B911B5473897}
struct IImageScannerStatics : IInspectable {
  // Completes with an IImageScanner; query the operation under IID_IAsyncOperation_ImageScanner,
  // as a parameterised interface has a different IID for another result type.
  virtual HRESULT STDMETHODCALLTYPE FromIdAsync(HSTRING id, IAsyncOperation** operatie) = 0;
  // Gives the AQS string to pass as filter to FindAllAsyncAqsFilter, which limits the enumeration
  // to scanners.
  virtual HRESULT STDMETHODCALLTYPE GetDeviceSelector(HSTRING* filter) = 0;
};
inline constexpr GUID IID_IImageScannerStatics = {0xbc57e70e, 0xd804, 0x4477, {0x9f, 0xb5, 0xb9, 0x11, 0xb5, 0x47, 0x38, 0x97}};

// Windows.Devices.Scanners.IImageScanner {53A88F78-5298-48A0-8DA3-8087519665E0}
struct IImageScanner : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_DeviceId(HSTRING* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DefaultScanSource(INT32* bron) = 0;
  // Ask this before using a flatbed or feeder configuration, since a device may have just one of
  // the two.
  virtual HRESULT STDMETHODCALLTYPE IsScanSourceSupported(INT32 bron, boolean* ja) = 0;
  // The configuration is one object with several interfaces: query it for
  // IImageScannerFormatConfiguration to choose the file format and for
  // IImageScannerSourceConfiguration to set area, resolution and colour.
  virtual HRESULT STDMETHODCALLTYPE get_FlatbedConfiguration(IInspectable** instelling) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_FeederConfiguration(IInspectable** instelling) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AutoConfiguration(IInspectable** instelling) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsPreviewSupported(INT32 bron, boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE ScanPreviewToStreamAsync(INT32 bron, IInspectable* stroom,
                                                             IInspectable** operatie) = 0;
  // map is the target folder and must be the IStorageFolder pointer that GetFolderFromPathAsync
  // yields; another interface of the same object has a different vtable. The operation reports
  // progress, so treat it as IAsyncOperationWithProgress and not as IAsyncOperation.
  virtual HRESULT STDMETHODCALLTYPE ScanFilesToFolderAsync(INT32 bron, IInspectable* map, IInspectable** operatie) = 0;
};
inline constexpr GUID IID_IImageScanner = {0x53a88f78, 0x5298, 0x48a0, {0x8d, 0xa3, 0x80, 0x87, 0x51, 0x96, 0x65, 0xe0}};
// pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};
//   rc(Windows.Devices.Scanners.ImageScanner;{53a88f78-5298-48a0-8da3-8087519665e0}))
inline constexpr GUID IID_IAsyncOperation_ImageScanner = {0x75d78736, 0x6c52, 0x551e, {0xab, 0x5f, 0x50, 0x67, 0x4f, 0x32, 0x34, 0x31}};

// ImageScannerScanSource
inline constexpr INT32 ScanBron_Default = 0;
// Pass the same value to IsScanSourceSupported and ScanFilesToFolderAsync; settings made on the
// flatbed configuration have no bearing on a feeder scan.
inline constexpr INT32 ScanBron_Flatbed = 1;
inline constexpr INT32 ScanBron_Feeder = 2;

// ImageScannerColorMode Grayscale and ImageScannerFormat Png.
inline constexpr INT32 ScanKleur_Grijs = 1;
// Equal in number to ScanKleur_Grijs and ScanBron_Flatbed but from another enumeration. They
// travel as plain INT32, so the compiler will not notice a swap.
inline constexpr INT32 ScanFormaat_Png = 1;

// Windows.Devices.Scanners.ImageScannerResolution
struct ScanResolutie {
  // Two FLOATs in this order make up the eight bytes the platform expects. put_DesiredResolution
  // takes them by value as one struct; splitting them into two FLOAT parameters would change how
  // they are passed on x64.
  FLOAT DpiX, DpiY;
};

// Windows.Devices.Scanners.IImageScannerFormatConfiguration {AE275D11-DADF-4010-BF10-CCA5C83DCBB0}
struct IImageScannerFormatConfiguration : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_DefaultFormat(INT32* formaat) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Format(INT32* formaat) = 0;
  // Check IsFormatSupported first, because the formats on offer differ between scanners and
  // between the sources of one scanner.
  virtual HRESULT STDMETHODCALLTYPE put_Format(INT32 formaat) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsFormatSupported(INT32 formaat, boolean* ja) = 0;
};
inline constexpr GUID IID_IImageScannerFormatConfiguration = {0xae275d11, 0xdadf, 0x4010, {0xbf, 0x10, 0xcc, 0xa5, 0xc8, 0x3d, 0xcb, 0xb0}};

// Windows.Devices.Scanners.IImageScannerSourceConfiguration {BFB50055-0B44-4C82-9E89-205F9C234E59};
// the brightness and contrast slots after these are not called and not declared.
struct IImageScannerSourceConfiguration : IInspectable {
  // Fills in a Size, so maat needs room for two FLOATs, width then height, in inches. An A4 sheet
  // is about 8.27 by 11.69.
  virtual HRESULT STDMETHODCALLTYPE get_MinScanArea(FLOAT* maat) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MaxScanArea(FLOAT* maat) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SelectedScanRegion(Rect* gebied) = 0;
  // Takes the rectangle by value, also in inches, and it has to lie within the area given by
  // get_MaxScanArea.
  virtual HRESULT STDMETHODCALLTYPE put_SelectedScanRegion(Rect gebied) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AutoCroppingMode(INT32* stand) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AutoCroppingMode(INT32 stand) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsAutoCroppingModeSupported(INT32 stand, boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MinResolution(ScanResolutie* r) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MaxResolution(ScanResolutie* r) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_OpticalResolution(ScanResolutie* r) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DesiredResolution(ScanResolutie* r) = 0;
  // A request, to be kept between get_MinResolution and get_MaxResolution; get_ActualResolution
  // tells what the scanner will really use.
  virtual HRESULT STDMETHODCALLTYPE put_DesiredResolution(ScanResolutie r) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ActualResolution(ScanResolutie* r) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DefaultColorMode(INT32* kleur) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ColorMode(INT32* kleur) = 0;
  // Test the mode with IsColorModeSupported beforehand; get_DefaultColorMode gives a value to fall
  // back on.
  virtual HRESULT STDMETHODCALLTYPE put_ColorMode(INT32 kleur) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsColorModeSupported(INT32 kleur, boolean* ja) = 0;
};
inline constexpr GUID IID_IImageScannerSourceConfiguration = {0xbfb50055, 0x0b44, 0x4c82, {0x9e, 0x89, 0x20, 0x5f, 0x9c, 0x23, 0x4e, 0x59}};

// Windows.Devices.Scanners.IImageScannerFeederConfiguration {74BDACEE-FA97-4C17-8280-40E39C6DCC67};
// the duplex and scan-ahead slots after these are not called and not declared.
struct IImageScannerFeederConfiguration : IInspectable {
  // Ask this before switching on put_AutoDetectPageSize. These settings concern paper feeding;
  // resolution and colour of the feeder are reached by querying the same object for
  // IImageScannerSourceConfiguration.
  virtual HRESULT STDMETHODCALLTYPE get_CanAutoDetectPageSize(boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AutoDetectPageSize(boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AutoDetectPageSize(boolean ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_PageSize(INT32* maat) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_PageSize(INT32 maat) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_PageOrientation(INT32* stand) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_PageOrientation(INT32 stand) = 0;
  // Needs room for two FLOATs, like the scan area getters.
  virtual HRESULT STDMETHODCALLTYPE get_PageSizeDimensions(FLOAT* maat) = 0;
  // Judges size and orientation together: a size that fits upright may be refused lying down.
  virtual HRESULT STDMETHODCALLTYPE IsPageSizeSupported(INT32 maat, INT32 stand, boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MaxNumberOfPages(UINT32* aantal) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_MaxNumberOfPages(UINT32 aantal) = 0;
};
inline constexpr GUID IID_IImageScannerFeederConfiguration = {0x74bdacee, 0xfa97, 0x4c17, {0x82, 0x80, 0x40, 0xe3, 0x9c, 0x6d, 0xcc, 0x67}};

// IAsyncOperationWithProgress<T, P> with its result as an interface pointer.
struct IAsyncOperationWithProgress : IInspectable {
  // The two progress slots come first and push GetResults to slot 10, where a plain
  // IAsyncOperation has it at 8. Casting between the two would therefore call the wrong method.
  virtual HRESULT STDMETHODCALLTYPE put_Progress(IUnknown* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Progress(IUnknown** handler) = 0;
  // A handler can be set once per operation, and it is called even if the operation has finished
  // before it was set.
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) = 0;
  // Valid once the operation has completed; before that it fails. The result arrives as void**, so
  // the caller must supply a pointer of the type the IID stands for, here IImageScannerScanResult,
  // and release it afterwards.
  virtual HRESULT STDMETHODCALLTYPE GetResults(void** results) = 0;
};
// pinterface({b5d036d7-e297-498f-ba60-0289e76e23dd};
//   rc(Windows.Devices.Scanners.ImageScannerScanResult;{c91624cd-9037-4e48-84c1-ac0975076bc5});u4)
inline constexpr GUID IID_IAsyncOperationWithProgress_ScanResult = {0x6e6e228a, 0xf618, 0x5d33, {0x85, 0x23, 0x02, 0xd1, 0x66, 0x72, 0x66, 0x5b}};

// Windows.Devices.Scanners.IImageScannerScanResult {C91624CD-9037-4E48-84C1-AC0975076BC5}
struct IImageScannerScanResult : IInspectable {
  // The elements are StorageFile objects behind their default interface; query one for
  // IStorageItem to read its path.
  virtual HRESULT STDMETHODCALLTYPE get_ScannedFiles(IVectorView** bestanden) = 0;
};
inline constexpr GUID IID_IImageScannerScanResult = {0xc91624cd, 0x9037, 0x4e48, {0x84, 0xc1, 0xac, 0x09, 0x75, 0x07, 0x6b, 0xc5}};
// pinterface({bbe1fa4c-b0e3-4583-baef-1f1b2e483e56};
//   rc(Windows.Storage.StorageFile;{fa3f6186-4214-428c-a64c-14c9ac7315ea}))
inline constexpr GUID IID_IVectorView_StorageFile = {0x80646519, 0x5e2a, 0x595d, {0xa8, 0xcd, 0x2a, 0x24, 0xb4, 0x06, 0x7f, 0x1b}};

// Windows.Storage.IStorageFolderStatics {08F327FF-85D5-48B9-AEE9-28511E339F9F}
struct IStorageFolderStatics : IInspectable {
  // Wants an absolute path with backslashes; forward slashes or a relative path make it fail.
  virtual HRESULT STDMETHODCALLTYPE GetFolderFromPathAsync(HSTRING pad, IAsyncOperation** operatie) = 0;
};
inline constexpr GUID IID_IStorageFolderStatics = {0x08f327ff, 0x85d5, 0x48b9, {0xae, 0xe9, 0x28, 0x51, 0x1e, 0x33, 0x9f, 0x9f}};
// pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};
//   rc(Windows.Storage.StorageFolder;{72d1cb78-b3ef-4f75-a80b-6fd9dae2944b}))
inline constexpr GUID IID_IAsyncOperation_StorageFolder = {0x6be9e7d7, 0xe83a, 0x5cbc, {0x80, 0x2c, 0x17, 0x68, 0x96, 0x0b, 0x52, 0xc3}};

// Windows.Storage.IStorageItem {4207A996-CA2F-42F7-BDE8-8B10457A7F30}; the
// slots after Path are not called and not declared.
struct IStorageItem : IInspectable {
  // The rename and delete slots hold the places before get_Name and get_Path, which are slots 11
  // and 12. Leaving them out would turn a request for the path into a call to one of these
  // methods.
  virtual HRESULT STDMETHODCALLTYPE RenameAsyncOverloadDefaultOptions(HSTRING naam, IInspectable** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE RenameAsync(HSTRING naam, INT32 keuze, IInspectable** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeleteAsyncOverloadDefaultOptions(IInspectable** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE DeleteAsync(INT32 keuze, IInspectable** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBasicPropertiesAsync(IInspectable** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Name(HSTRING* naam) = 0;
  // The text may be empty, as a storage item need not have a path in the file system. The HSTRING
  // is the caller's to delete.
  virtual HRESULT STDMETHODCALLTYPE get_Path(HSTRING* pad) = 0;
};
inline constexpr GUID IID_IStorageItem = {0x4207a996, 0xca2f, 0x42f7, {0xbd, 0xe8, 0x8b, 0x10, 0x45, 0x7a, 0x7f, 0x30}};

}  // namespace winrt_abi
