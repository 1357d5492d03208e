// The document type definitions that the debugger carries, so that Expat applies their attribute defaults to the
// documents that targets send, with or without a DOCTYPE.
#include "vesk/support/xml/xml_support.h"

#include <array>
#include <utility>

namespace vesk {
namespace {

constexpr std::string_view target_dtd = R"(<!-- Target descriptions. -->
<!ENTITY % xinclude SYSTEM "xinclude.dtd">
%xinclude;
<!ELEMENT target        (architecture?, osabi?, compatible*, feature*)>
<!ATTLIST target        version CDATA #FIXED "1.0">
<!ELEMENT architecture  (#PCDATA)>
<!ELEMENT osabi         (#PCDATA)>
<!ELEMENT compatible    (#PCDATA)>
<!ELEMENT feature       ((vector | flags | struct | union)*, reg*)>
<!ATTLIST feature       name ID #REQUIRED>
<!ELEMENT reg           (description*)>
<!ATTLIST reg           name         CDATA    #REQUIRED
                        bitsize      CDATA    #REQUIRED
                        regnum       CDATA    #IMPLIED
                        save-restore (yes|no) "yes"
                        type         CDATA    "int"
                        group        CDATA    #IMPLIED>
<!ELEMENT vector        EMPTY>
<!ATTLIST vector        id    CDATA #REQUIRED
                        type  CDATA #REQUIRED
                        count CDATA #REQUIRED>
<!ELEMENT flags         (field+)>
<!ATTLIST flags         id   CDATA #REQUIRED
                        size CDATA #REQUIRED>
<!ELEMENT struct        (field+)>
<!ATTLIST struct        id   CDATA #REQUIRED
                        size CDATA #IMPLIED>
<!ELEMENT union         (field+)>
<!ATTLIST union         id CDATA #REQUIRED>
<!ELEMENT field         EMPTY>
<!ATTLIST field         name  CDATA #REQUIRED
                        type  CDATA #IMPLIED
                        start CDATA #IMPLIED
                        end   CDATA #IMPLIED>
)";

constexpr std::string_view xinclude_dtd = R"(<!-- Including whole XML documents. -->
<!ELEMENT xi:include EMPTY>
<!ATTLIST xi:include xmlns:xi CDATA #FIXED "http://www.w3.org/2001/XInclude"
                     href     CDATA #REQUIRED>
)";

constexpr std::string_view library_list_dtd = R"(<!-- Libraries a target reports as loaded. -->
<!ELEMENT library-list (library)*>
<!ATTLIST library-list version CDATA #FIXED "1.0">
<!ELEMENT library      (segment*, section*)>
<!ATTLIST library      name CDATA #REQUIRED>
<!ELEMENT segment      EMPTY>
<!ATTLIST segment      address CDATA #REQUIRED>
<!ELEMENT section      EMPTY>
<!ATTLIST section      address CDATA #REQUIRED>
)";

constexpr std::string_view library_list_aix_dtd = R"(<!-- Libraries of an AIX target. -->
<!ELEMENT library-list-aix (library)*>
<!ATTLIST library-list-aix version CDATA #FIXED "1.0">
<!ELEMENT library (name, member, text_addr, text_size, data_addr, data_size)>
<!ATTLIST library name      CDATA #REQUIRED
                  member    CDATA #REQUIRED
                  text_addr CDATA #REQUIRED
                  text_size CDATA #REQUIRED
                  data_addr CDATA #REQUIRED
                  data_size CDATA #REQUIRED>
<!ELEMENT name      (#PCDATA)>
<!ELEMENT member    (#PCDATA)>
<!ELEMENT text_addr (#PCDATA)>
<!ELEMENT text_size (#PCDATA)>
<!ELEMENT data_addr (#PCDATA)>
<!ELEMENT data_size (#PCDATA)>
)";

constexpr std::string_view library_list_svr4_dtd = R"(<!-- Libraries of a System V target, with their link maps. -->
<!ELEMENT library-list-svr4 (library)*>
<!ATTLIST library-list-svr4 version CDATA #FIXED "1.0"
                            main-lm CDATA #IMPLIED>
<!ELEMENT library EMPTY>
<!ATTLIST library name   CDATA #REQUIRED
                  lm     CDATA #REQUIRED
                  l_addr CDATA #REQUIRED
                  l_ld   CDATA #REQUIRED>
)";

constexpr std::string_view osdata_dtd = R"(<!-- Tables of operating-system data. -->
<!ELEMENT osdata (item*)>
<!ATTLIST osdata version CDATA #FIXED "1.0"
                 type    CDATA #REQUIRED>
<!ELEMENT item   (column*)>
<!ELEMENT column (#PCDATA)>
<!ATTLIST column name CDATA #REQUIRED>
)";

constexpr std::string_view threads_dtd = R"(<!-- The threads of a target. -->
<!ELEMENT threads (thread*)>
<!ATTLIST threads version CDATA #FIXED "1.0">
<!ELEMENT thread  (#PCDATA)>
<!ATTLIST thread  id   CDATA #REQUIRED
                  core CDATA #IMPLIED>
)";

constexpr std::string_view traceframe_info_dtd = R"(<!-- What a trace frame holds. -->
<!ELEMENT traceframe-info (memory | tvar)*>
<!ATTLIST traceframe-info version CDATA #FIXED "1.0">
<!ELEMENT memory EMPTY>
<!ATTLIST memory start  CDATA #REQUIRED
                 length CDATA #REQUIRED>
<!ELEMENT tvar EMPTY>
<!ATTLIST tvar id CDATA #REQUIRED>
)";

constexpr std::string_view btrace_dtd = R"(<!-- Blocks of a branch trace. -->
<!ELEMENT btrace (block*)>
<!ATTLIST btrace version CDATA #FIXED "1.0">
<!ELEMENT block EMPTY>
<!ATTLIST block begin CDATA #REQUIRED
                end   CDATA #REQUIRED>
)";

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> builtin_files = {{
    {"vesk-target.dtd", target_dtd},
    {"xinclude.dtd", xinclude_dtd},
    {"library-list.dtd", library_list_dtd},
    {"library-list-aix.dtd", library_list_aix_dtd},
    {"library-list-svr4.dtd", library_list_svr4_dtd},
    {"osdata.dtd", osdata_dtd},
    {"threads.dtd", threads_dtd},
    {"traceframe-info.dtd", traceframe_info_dtd},
    {"btrace.dtd", btrace_dtd},
}};

} // namespace

std::optional<std::string_view> fetch_xml_builtin(std::string_view filename) {
  for (const auto &[name, text] : builtin_files)
    if (name == filename) return text;
  return std::nullopt;
}

} // namespace vesk
