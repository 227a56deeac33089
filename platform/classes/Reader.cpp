#include "platform/classes/Reader.h"

#include "platform/classes/Exceptions.h"

void TReader::ReadData(TComponent&)
{
    throw EReadError("Stream read error");
}
