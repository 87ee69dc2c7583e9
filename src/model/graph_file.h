#pragma once
// Graph definition files (.GRF): the whole graph as comma-separated text lines, and the reader
// that fills a staging copy. entry/graph_file_dialog.h asks for the file.
//
// Numbers: integers as their digits; a real as the classic single text (RealText) when that text
// reads back as the same single, else as the shortest text that does (ShortestSingle, 8 or 9
// digits), so a retrieved graph is the saved one bit for bit and a second save is byte-identical.
// Texts are quoted at their full width; a double quote inside a text is written as code 186.
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/graph.h"
#include "platform/os.h"

namespace velgra {

inline constexpr std::string_view GraphFileHeader = "VELGRA (v. 6) Graph Definition File";
// Stands for a double quote inside a quoted text of the file.
inline constexpr char FileQuote = static_cast<char>(186);

// A file that cannot be taken as the present graph. line counts from 1 in the file.
class GraphFileError : public std::runtime_error {
 public:
  enum Kind {
    Damaged,   // not the layout of a graph file, or records that contradict each other
    CutShort,  // the file ends before the graph is complete
    TooLarge,  // counts beyond the present limits
  };
  GraphFileError(Kind kind, int line, const std::string& reason);
  Kind kind;
  int line;
};

// ---- the format ----

// A real as the file writes it.
std::string FileReal(float v);

// Every line of the graph, CR LF ended; with no data set P and L are written as 0.
void WriteGraphFile(TextWriter& out, const Graph& graph);

// The first item of a line as text: a quoted text without its quotes, else up to the first comma.
std::string FirstItem(std::string_view line);
// The first item contains "VELGRA".
bool HasGraphHeader(std::string_view firstLine);

// What a read changed beyond the graph itself.
struct GraphFileRead {
  bool storesEnlarged = false;  // the PointStore or LimitStore was made larger to hold the file
};

// Reads a whole file into `staging`, which starts as a copy of the present graph (capacities,
// templates, orientation and the records past the counts come from it). A first line whose first
// item contains "VELGRA" is the header and is dropped; otherwise the file starts with the frame
// line. Every setting, record and count must be one the forms, the settings check and the stores
// allow, or the file is damaged. More data sets or captions than the records hold are refused
// before anything is stored; a PointStore or LimitStore too small is enlarged to fit (up to
// MaxStoreSize and the memory there is). A curve code of 5 becomes 3; the free counts are
// recomputed; the grid choice follows the sign of the frame pen.
// Throws GraphFileError (staging is then partly overwritten and must be dropped).
GraphFileRead ReadGraphFile(TextReader& in, Graph& staging);

// Replaces `graph` by the file's graph only when the whole file was read; GraphFileError
// otherwise, with `graph` untouched. File system failures are RuntimeErrors.
GraphFileRead RetrieveGraphFile(Os& os, const std::string& path, Graph& graph);
// Replaces `path` through Os::OpenReplace only when every line was written and the file closed,
// so a failure leaves the old file as it was (RuntimeError; the temporary file is removed). A
// write-protected `path` stays so (RuntimeError 70); a name that is no regular file is refused.
void SaveGraphFile(Os& os, const std::string& path, const Graph& graph);

}  // namespace velgra
