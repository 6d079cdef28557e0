// The record types the reader looks at, named as PowerPoint and Office drawings name them.
#pragma once

#include <cstdint>

namespace plexidune::formats::ppt::rt {

// PowerPoint records.
inline constexpr std::uint16_t Document = 0x03E8;
inline constexpr std::uint16_t DocumentAtom = 0x03E9;
inline constexpr std::uint16_t SlidePersistAtom = 0x03F3;
inline constexpr std::uint16_t Slide = 0x03EE;
inline constexpr std::uint16_t SlideAtom = 0x03EF;
inline constexpr std::uint16_t Notes = 0x03F0;
inline constexpr std::uint16_t NotesAtom = 0x03F1;
inline constexpr std::uint16_t MainMaster = 0x03F8;
inline constexpr std::uint16_t SlideShowSlideInfoAtom = 0x03F9;
inline constexpr std::uint16_t Drawing = 0x040C;
inline constexpr std::uint16_t ExObjRefAtom = 0x0BC1;
inline constexpr std::uint16_t PlaceholderAtom = 0x0BC3;
// PowerPoint 2007 and later mark the header and footer placeholders they copy onto slides
// and notes pages with this atom instead.
inline constexpr std::uint16_t RoundTripHFPlaceholder12Atom = 0x0420;
inline constexpr std::uint16_t CString = 0x0FBA;
inline constexpr std::uint16_t OutlineTextRefAtom = 0x0F9E;
inline constexpr std::uint16_t TextHeaderAtom = 0x0F9F;
inline constexpr std::uint16_t TextCharsAtom = 0x0FA0;
inline constexpr std::uint16_t TextBytesAtom = 0x0FA8;
inline constexpr std::uint16_t StyleTextPropAtom = 0x0FA1;
inline constexpr std::uint16_t TextSIExceptionAtom = 0x0FA9;
inline constexpr std::uint16_t FontCollection = 0x07D5;
inline constexpr std::uint16_t FontEntityAtom = 0x0FB7;
inline constexpr std::uint16_t TextSpecInfoAtom = 0x0FAA;
inline constexpr std::uint16_t Environment = 0x03F2;
inline constexpr std::uint16_t SlideNumberMCAtom = 0x0FD8;
inline constexpr std::uint16_t HeadersFooters = 0x0FD9;
inline constexpr std::uint16_t HeadersFootersAtom = 0x0FDA;
inline constexpr std::uint16_t SlideListWithText = 0x0FF0;
inline constexpr std::uint16_t UserEditAtom = 0x0FF5;
inline constexpr std::uint16_t CurrentUserAtom = 0x0FF6;
inline constexpr std::uint16_t DateTimeMCAtom = 0x0FF7;
inline constexpr std::uint16_t GenericDateMCAtom = 0x0FF8;
inline constexpr std::uint16_t HeaderMCAtom = 0x0FF9;
inline constexpr std::uint16_t FooterMCAtom = 0x0FFA;
inline constexpr std::uint16_t RtfDateTimeMCAtom = 0x1015;
inline constexpr std::uint16_t PersistDirectoryAtom = 0x1772;
inline constexpr std::uint16_t ProgTags = 0x1388;
inline constexpr std::uint16_t ProgBinaryTag = 0x138A;
inline constexpr std::uint16_t BinaryTagDataBlob = 0x138B;
inline constexpr std::uint16_t Comment10 = 0x2EE0;
inline constexpr std::uint16_t CryptSession10Container = 0x2F14;

// Office drawing records.
inline constexpr std::uint16_t DgContainer = 0xF002;
inline constexpr std::uint16_t SpgrContainer = 0xF003;
inline constexpr std::uint16_t SpContainer = 0xF004;
inline constexpr std::uint16_t Fspgr = 0xF009;
inline constexpr std::uint16_t ClientTextbox = 0xF00D;
inline constexpr std::uint16_t ChildAnchor = 0xF00F;
inline constexpr std::uint16_t ClientAnchor = 0xF010;
inline constexpr std::uint16_t ClientData = 0xF011;
inline constexpr std::uint16_t Fsp = 0xF00A;
inline constexpr std::uint16_t Fopt = 0xF00B;
inline constexpr std::uint16_t SecondaryFopt = 0xF121;
inline constexpr std::uint16_t TertiaryFopt = 0xF122;

}  // namespace plexidune::formats::ppt::rt
