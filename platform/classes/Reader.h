#pragma once

class TComponent;

class TReader {
public:
    void ReadData(TComponent& instance);
};
