/*
 * Turns engine failures into the numeric codes returned at the engine interface. An exception is
 * rethrown to find its type. Message numbers then go through a fixed table, while database errors
 * already carry their code. Neither function keeps state of its own.
 */
#include "engine/common/ResultTranslation.h"

#include <new>

#include "engine/common/Exceptions.h"
#include "engine/common/FileLockWait.h"

namespace ff {

namespace {

// Engine message numbers and their codes; 80 to 88 are a run handled in code.
struct Mapping {
  int number;
  TffResult code;
};

// Scanned from the front, so the order carries no meaning and a number must appear only once to
// take effect. Several numbers may share a code (167 and 189 both give 10245), so a code can't be
// turned back into its number.
constexpr Mapping kSingle[] = {
    {0, 15360},   {1, 15361},   {2, 15362},   {3, 15363},   {4, 15366},     {5, 15367},   {6, 15368},   {7, 15369},
    {8, 15370},   {9, 15371},   {10, 15372},  {32, 9992},   {33, 15409},    {34, 10503},  {35, 15411},  {36, 15412},
    {37, 15413},  {48, 11896},  {50, 11896},  {51, 11896},  {49, 10030},    {52, 10029},  {53, 9998},   {54, 10502},
    {64, 15421},  {65, 15422},  {66, 15423},  {112, 15433}, {113, 15460},   {114, 15488}, {115, 15514}, {144, 9990},
    {145, 9990},  {148, 9990},  {151, 9990},  {152, 9990},  {185, 9990},    {146, 10014}, {147, 10018}, {149, 10024},
    {150, 9997},  {153, 15522}, {160, 10253}, {162, 10253}, {161, 10501},   {163, 10763}, {164, 10241}, {165, 10241},
    {168, 10241}, {187, 10241}, {188, 10241}, {166, 10242}, {167, 10245},   {189, 10245}, {169, 8709},  {173, 8706},
    {174, 8705},  {172, 10020}, {175, 13060}, {179, 10019}, {182, 10021},   {183, 9218},  {184, 9479},  {186, 15456},
    {190, 15461}, {191, 15462}, {192, 10054}, {193, 10039}, {194, 15570},   {195, 10031}, {196, 15489}, {199, 9475},
    {200, 15463}, {201, 10019}, {257, 15379}, {272, 15392}, {273, 15393},   {274, 15394}, {368, 11271}, {369, 11271},
    {370, 11271}, {384, 11271}, {386, 11271}, {387, 11271}, {10763, 10763},
};

}  // namespace

TffResult ResultForEngineMessage(int messageNumber) {
  // The run maps by offset: 83 gives 15424 + 3 = 15427.
  if (messageNumber >= 80 && messageNumber <= 88) return 15424 + (messageNumber - 80);
  for (const auto& m : kSingle)
    if (m.number == messageNumber) return m.code;
  return res::kUnknownEngineError;
}

// The pointer must hold an exception, since rethrowing a null one is undefined.
TffResult ResultForException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return res::kOutOfMemory;
  } catch (const EffException& e) {
    const TffResult code = ResultForEngineMessage(e.MessageNumber());
    // The lock refusal is noted here because the returned code no longer carries the message text.
    if (code == res::kFileLocked) NoteLockRefusal(e.what());
    return code;
  } catch (const EffDatabaseError& e) {
    return e.ErrorCode();
  } catch (...) {
    return res::kUnexpectedException;
  }
}

}  // namespace ff
