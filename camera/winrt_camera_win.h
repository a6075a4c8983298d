#pragma once
// The Windows Runtime interfaces of media capture and of reading a stream,
// declared here as MinGW ships no headers for them. Slot order and IIDs
// follow the platform's metadata; the parameterised IIDs are those the
// platform derives from the type signatures written beside them.

#include "kern/winrt_win.h"

namespace winrt_abi {

// Windows.Media.Capture.IMediaCaptureInitializationSettings {9782BA70-EA65-4900-9356-8CA887726884}
struct IMediaCaptureInitializationSettings : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE put_AudioDeviceId(HSTRING id) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AudioDeviceId(HSTRING* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_VideoDeviceId(HSTRING id) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_VideoDeviceId(HSTRING* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_StreamingCaptureMode(INT32 stand) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_StreamingCaptureMode(INT32* stand) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_PhotoCaptureSource(INT32 bron) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_PhotoCaptureSource(INT32* bron) = 0;
};
inline constexpr GUID IID_IMediaCaptureInitializationSettings = {0x9782ba70, 0xea65, 0x4900, {0x93, 0x56, 0x8c, 0xa8, 0x87, 0x72, 0x68, 0x84}};
inline constexpr INT32 StreamingCaptureMode_Video = 2;

// Windows.Media.Capture.IMediaCapture {C61AFBB4-FB10-4A34-AC18-CA80D9C8E7EE}; the
// slots after CapturePhotoToStreamAsync are not called and not declared.
struct IMediaCapture : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE InitializeAsync(IInspectable** actie) = 0;
  virtual HRESULT STDMETHODCALLTYPE InitializeWithSettingsAsync(IMediaCaptureInitializationSettings* instellingen,
                                                                IInspectable** actie) = 0;
  virtual HRESULT STDMETHODCALLTYPE StartRecordToStorageFileAsync(IInspectable*, IInspectable*, IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StartRecordToStreamAsync(IInspectable*, IInspectable*, IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StartRecordToCustomSinkAsync(IInspectable*, IInspectable*, IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StartRecordToCustomSinkIdAsync(IInspectable*, HSTRING, IInspectable*,
                                                                   IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE StopRecordAsync(IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE CapturePhotoToStorageFileAsync(IInspectable*, IInspectable*, IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE CapturePhotoToStreamAsync(IInspectable* soort, IInspectable* stroom,
                                                              IInspectable** actie) = 0;
};
inline constexpr GUID IID_IMediaCapture = {0xc61afbb4, 0xfb10, 0x4a34, {0xac, 0x18, 0xca, 0x80, 0xd9, 0xc8, 0xe7, 0xee}};

// Windows.Media.MediaProperties.IImageEncodingPropertiesStatics {257C68DC-8B99-439E-AA59-913A36161297}
struct IImageEncodingPropertiesStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateJpeg(IInspectable** eigenschappen) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePng(IInspectable** eigenschappen) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateJpegXR(IInspectable** eigenschappen) = 0;
};
inline constexpr GUID IID_IImageEncodingPropertiesStatics = {0x257c68dc, 0x8b99, 0x439e, {0xaa, 0x59, 0x91, 0x3a, 0x36, 0x16, 0x12, 0x97}};

// Windows.Devices.Enumeration.IEnclosureLocation {42340A27-5810-459C-AABB-C65E1F813ECF}
struct IEnclosureLocation : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_InDock(boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InLid(boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Panel(INT32* paneel) = 0;
};
inline constexpr GUID IID_IEnclosureLocation = {0x42340a27, 0x5810, 0x459c, {0xaa, 0xbb, 0xc6, 0x5e, 0x1f, 0x81, 0x3e, 0xcf}};
inline constexpr INT32 DeviceClass_VideoCapture = 4;

// Windows.Storage.Streams.IRandomAccessStream {905A0FE1-BC53-11DF-8C49-001E4FC686DA}
struct IRandomAccessStream : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Size(UINT64* grootte) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Size(UINT64 grootte) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetInputStreamAt(UINT64 plaats, IInspectable** stroom) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOutputStreamAt(UINT64 plaats, IInspectable** stroom) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Position(UINT64* plaats) = 0;
  virtual HRESULT STDMETHODCALLTYPE Seek(UINT64 plaats) = 0;
  virtual HRESULT STDMETHODCALLTYPE CloneStream(IRandomAccessStream** kopie) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CanRead(boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CanWrite(boolean* ja) = 0;
};
inline constexpr GUID IID_IRandomAccessStream = {0x905a0fe1, 0xbc53, 0x11df, {0x8c, 0x49, 0x00, 0x1e, 0x4f, 0xc6, 0x86, 0xda}};

// Windows.Storage.Streams.IDataReader {E2B50029-B4C1-4314-A4B8-FB813A2F275E}; the
// slots after LoadAsync are not called and not declared.
struct IDataReader : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_UnconsumedBufferLength(UINT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_UnicodeEncoding(INT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_UnicodeEncoding(INT32) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ByteOrder(INT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ByteOrder(INT32) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_InputStreamOptions(UINT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_InputStreamOptions(UINT32) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadByte(BYTE*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadBytes(UINT32 lengte, BYTE* bytes) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadBuffer(UINT32, IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadBoolean(boolean*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadGuid(GUID*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadInt16(INT16*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadInt32(INT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadInt64(INT64*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadUInt16(UINT16*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadUInt32(UINT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadUInt64(UINT64*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadSingle(FLOAT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadDouble(DOUBLE*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadString(UINT32, HSTRING*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadDateTime(INT64*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReadTimeSpan(INT64*) = 0;
  virtual HRESULT STDMETHODCALLTYPE LoadAsync(UINT32 aantal, IInspectable** operatie) = 0;
};
inline constexpr GUID IID_IDataReader = {0xe2b50029, 0xb4c1, 0x4314, {0xa4, 0xb8, 0xfb, 0x81, 0x3a, 0x2f, 0x27, 0x5e}};

// Windows.Storage.Streams.IDataReaderFactory {D7527847-57DA-4E15-914C-06806699A098}
struct IDataReaderFactory : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateDataReader(IInspectable* invoer, IDataReader** lezer) = 0;
};
inline constexpr GUID IID_IDataReaderFactory = {0xd7527847, 0x57da, 0x4e15, {0x91, 0x4c, 0x06, 0x80, 0x66, 0x99, 0xa0, 0x98}};

// IAsyncOperation<UInt32>, the result of LoadAsync.
struct IAsyncOperationUInt32 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* afhandeling) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** afhandeling) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults(UINT32* waarde) = 0;
};
// pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};u4)
inline constexpr GUID IID_IAsyncOperation_UInt32 = {0xef60385f, 0xbe78, 0x584b, {0xaa, 0xef, 0x78, 0x29, 0xad, 0xa2, 0xb0, 0xde}};

// Windows.Graphics.Imaging.BitmapBounds
struct BitmapBounds {
  UINT32 X, Y, Width, Height;
};
inline constexpr int BitmapPixelFormat_Gray8 = 62;

// Windows.Media.FaceAnalysis.IFaceDetectorStatics {BC042D67-9047-33F6-881B-6746C1B218B8}
struct IFaceDetectorStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateAsync(IAsyncOperation** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSupportedBitmapPixelFormats(IInspectable** soorten) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsBitmapPixelFormatSupported(int soort, boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsSupported(boolean* ja) = 0;
};
inline constexpr GUID IID_IFaceDetectorStatics = {0xbc042d67, 0x9047, 0x33f6, {0x88, 0x1b, 0x67, 0x46, 0xc1, 0xb2, 0x18, 0xb8}};

// Windows.Media.FaceAnalysis.IFaceDetector {16B672DC-FE6F-3117-8D95-C3F04D51630C}; the
// slots after DetectFacesAsync are not called and not declared.
struct IFaceDetector : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE DetectFacesAsync(IInspectable* bitmap, IAsyncOperation** operatie) = 0;
};
inline constexpr GUID IID_IFaceDetector = {0x16b672dc, 0xfe6f, 0x3117, {0x8d, 0x95, 0xc3, 0xf0, 0x4d, 0x51, 0x63, 0x0c}};

// Windows.Media.FaceAnalysis.IDetectedFace {8200D454-66BC-34DF-9410-E89400195414}
struct IDetectedFace : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_FaceBox(BitmapBounds* vak) = 0;
};
inline constexpr GUID IID_IDetectedFace = {0x8200d454, 0x66bc, 0x34df, {0x94, 0x10, 0xe8, 0x94, 0x00, 0x19, 0x54, 0x14}};

// IVector<DetectedFace>: its first two slots (GetAt, get_Size) are those of IVectorView.
// pinterface({913337e9-11a1-4345-a3a2-4e7f956e222d};
//   rc(Windows.Media.FaceAnalysis.DetectedFace;{8200d454-66bc-34df-9410-e89400195414}))
inline constexpr GUID IID_IVector_DetectedFace = {0x0dfd8e09, 0x73f2, 0x505c, {0xa7, 0x96, 0xa8, 0xf0, 0x31, 0xb4, 0xed, 0xe0}};
// pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};pinterface({913337e9-11a1-4345-a3a2-4e7f956e222d};
//   rc(Windows.Media.FaceAnalysis.DetectedFace;{8200d454-66bc-34df-9410-e89400195414})))
inline constexpr GUID IID_IAsyncOperation_IVector_DetectedFace = {0x37f1d7dc, 0xa1a4, 0x5a94, {0xb3, 0x3b, 0x74, 0x20, 0x5a, 0x65, 0xa1, 0xed}};
// pinterface({9fc2b0bb-e446-44e2-aa61-9cab8f636af2};
//   rc(Windows.Media.FaceAnalysis.FaceDetector;{16b672dc-fe6f-3117-8d95-c3f04d51630c}))
inline constexpr GUID IID_IAsyncOperation_FaceDetector = {0xc0141cd2, 0x7a65, 0x514c, {0xbf, 0xc4, 0xb4, 0x9e, 0x99, 0x1f, 0x03, 0xeb}};

}  // namespace winrt_abi
