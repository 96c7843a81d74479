#pragma once

// A car that is driven round and round a short track, a little differently on each lap.
class eCar
{
public:
    void step(double seconds);

    // Where the track leads at the car's position.
    double latitude() const;
    double longitude() const;

    double time = 0; // Seconds.
    double lapTime = 0;
    double lapDistance = 0; // Metres.
    int lap = 1;
    double speed = 14; // Metres a second.
    int gear = 2;
    double rpm = 3000;
    double throttle = 0;          // 0 to 1.
    double manifoldPressure = 40; // kPa.
    double torque = 0;            // Nm.

private:
    double allowedSpeed() const;
    void changeGear();

    double m_shiftTimeLeft = 0;
};

// Moves a value towards a target with a time constant.
void approach(double& value, double target, double timeConstant, double seconds);
