/*
 * Drives a car round a closed lap, one short time step at a time. Each step compares the speed
 * with what the corners ahead allow and turns the difference into throttle or brakes. Rpm,
 * manifold pressure, torque and the new speed then follow in that order, since each uses the
 * values before it. The map position depends on the lap distance alone.
 */
#include "Simulator/Car.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
struct eCorner
{
    double start; // Metres from the line.
    double length;
    double speed;
};

constexpr double trackLength = 1400;
constexpr eCorner corners[] = {{330, 50, 17}, {560, 110, 29}, {800, 40, 13}, {1230, 70, 23}};

constexpr double rpmPerSpeed[] = {400, 265, 195, 155, 128, 108}; // By gear.
constexpr double idleRpm = 900;
constexpr double upshiftRpm = 7000;
constexpr double downshiftRpm = 3300;
constexpr double shiftSeconds = 0.12;

constexpr double mass = 1250;
constexpr double braking = 9;
constexpr double dragPerSpeedSquared = 0.42;
constexpr double closedThrottlePressure = 28;
constexpr double atmosphere = 100;
constexpr double fullBoost = 90;
constexpr double torquePerPressure = 2.3;

// On the map the track is an ellipse somewhere at sea.
constexpr double centreLatitude = 45;
constexpr double centreLongitude = -30;

double angleAt(double distance)
{
    return 2 * std::numbers::pi * distance / trackLength;
}
}

void approach(double& value, double target, double timeConstant, double seconds)
{
    value += (target - value) * seconds / timeConstant;
}

// The speed from which every corner ahead can still be made.
double eCar::allowedSpeed() const
{
    const double courage = 1 + 0.06 * std::sin(1.7 * lap);
    double allowed = INFINITY;
    for (const eCorner& corner : corners)
    {
        // Negative inside a corner, which counts as 0 below, so the corner's own speed holds to
        // its end. After that the corner lies almost a lap ahead.
        const double ahead =
            corner.start - lapDistance + (lapDistance > corner.start + corner.length ? trackLength : 0);
        // This is v² = corner² + 2 × braking × distance. At 50 m before the 17 m/s corner, with a
        // courage of 1, it gives √(289 + 900), about 34.5 m/s.
        allowed = std::min(allowed, std::hypot(corner.speed * courage, std::sqrt(2 * braking * std::max(ahead, 0.0))));
    }
    return allowed;
}

void eCar::changeGear()
{
    // Taken from the road speed, as the rpm field lags behind. An upshift at 7000 lands above
    // 4600, far from the downshift point, so the gears do not hunt.
    const double inGear = speed * rpmPerSpeed[gear - 1];
    const int wanted = gear + (inGear > upshiftRpm) - (inGear < downshiftRpm);
    if (wanted == gear || wanted < 1 || wanted > std::ssize(rpmPerSpeed))
        return;
    gear = wanted;
    m_shiftTimeLeft = shiftSeconds;
}

void eCar::step(double seconds)
{
    m_shiftTimeLeft -= seconds;
    if (m_shiftTimeLeft <= 0)
        changeGear();
    const double margin = allowedSpeed() - speed;
    approach(throttle, m_shiftTimeLeft > 0 ? 0 : std::clamp(margin / 5, 0.0, 1.0), 0.06, seconds);
    approach(rpm, std::max(idleRpm, speed * rpmPerSpeed[gear - 1]), 0.05, seconds);

    const double boost = fullBoost * std::clamp((rpm - 2200) / 2000, 0.0, 1.0) * throttle;
    const double pressure = std::lerp(closedThrottlePressure, atmosphere, std::sqrt(throttle)) + boost;
    approach(manifoldPressure, pressure, pressure > atmosphere ? 0.35 : 0.08, seconds);
    // Below 40 kPa the torque is negative, so a closed throttle slows the car.
    torque = torquePerPressure * (manifoldPressure - 40) * (1 - std::pow((rpm - 4800) / 6000, 2));

    // Torque times the crank's radians per metre is a force: 100 Nm in second gear gives about
    // 2775 N.
    const double push = torque * rpmPerSpeed[gear - 1] * 2 * std::numbers::pi / 60;
    const double brakes = std::clamp(-margin * 10, 0.0, 1.3 * braking);
    speed = std::max(0.0, speed + ((push - dragPerSpeedSquared * speed * speed) / mass - brakes) * seconds);

    time += seconds;
    lapTime += seconds;
    lapDistance += speed * seconds;
    if (lapDistance >= trackLength)
    {
        // Subtracting keeps the metres already driven past the line.
        lapDistance -= trackLength;
        lapTime = 0;
        ++lap;
    }
}

double eCar::latitude() const
{
    return centreLatitude + 0.0013 * std::sin(angleAt(lapDistance));
}

double eCar::longitude() const
{
    return centreLongitude + 0.0036 * std::cos(angleAt(lapDistance));
}
